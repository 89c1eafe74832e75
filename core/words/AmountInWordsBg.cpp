#include "core/words/AmountInWordsBg.h"

#include "core/words/TotalDigits.h"

namespace {

// The words for one and two agree with the noun they count; every other units word is the same
// for all nouns.
struct OneTwo {
    QString one;
    QString two;
};

// "хиляди" is feminine, "милион" masculine.
const OneTwo kThousandsCount{QStringLiteral("една"), QStringLiteral("две")};
const OneTwo kMillionsCount{QStringLiteral("един"), QStringLiteral("два")};

// Index 0 is the word for ten. The masculine "един" and "два" also build "единадесет",
// "дванадесет" and "двадесет" whatever is counted.
constexpr const char16_t* kUnits[] = {u"десет", u"един", u"два",   u"три",  u"четири",
                                      u"пет",   u"шест", u"седем", u"осем", u"девет"};

// The multiplier of hundreds and of four-digit thousands: "две" for two, else the units word.
QStringView multiplier(int digit) {
    return digit == 2 ? QStringView(u"две") : QStringView(kUnits[digit]);
}

// Builds one line. Each group routine appends to W and reads the last digits of the number it
// is given; `counted` holds the words for one and two that agree with what its units count.
class BulgarianLine {
public:
    explicit BulgarianLine(const HomeCurrency& home)
        : home_{home.unitOne, home.unitTwo}, mark_(home.code) {}

    QString spell(const TotalDigits& total);

private:
    void SpellBg(QStringView n, const OneTwo& counted);
    void UnitsBg(QStringView n, const OneTwo& counted);
    void TensBg(QStringView n, const OneTwo& counted);
    void HundredsBg(QStringView n, const OneTwo& counted);
    void ThousandsBg(QStringView n, const OneTwo& counted);
    void TensOfThousandsBg(QStringView n, const OneTwo& counted);
    void HundredsOfThousandsBg(QStringView n, const OneTwo& counted);
    void MillionsBg(QStringView n, const OneTwo& counted);
    void GroupAfterBg(QStringView word, QStringView rest, const OneTwo& counted);
    void StotinkiBg(QStringView f);

    static QStringView unitsWord(int digit, const OneTwo& counted);

    OneTwo home_;
    QString mark_;
    QString W;
};

QString BulgarianLine::spell(const TotalDigits& total) {
    W.clear();
    if (total.whole == u"0")
        W += u"нула";
    else
        SpellBg(total.whole, home_);
    StotinkiBg(total.cents);
    W += u' ';
    W += mark_;
    // The sign goes in front only now: the routines take an empty line for "nothing spelled
    // yet".
    return total.negative ? QStringLiteral("минус ") + W : W;
}

QStringView BulgarianLine::unitsWord(int digit, const OneTwo& counted) {
    if (digit == 1)
        return counted.one;
    if (digit == 2)
        return counted.two;
    return kUnits[digit];
}

// Chooses the group routine by the number of digits (no leading zeros).
void BulgarianLine::SpellBg(QStringView n, const OneTwo& counted) {
    switch (n.size()) {
        case 1:
            UnitsBg(n, counted);
            break;
        case 2:
            TensBg(n, counted);
            break;
        case 3:
            HundredsBg(n, counted);
            break;
        case 4:
            ThousandsBg(n, counted);
            break;
        case 5:
            TensOfThousandsBg(n, counted);
            break;
        case 6:
            HundredsOfThousandsBg(n, counted);
            break;
        default:
            MillionsBg(n, counted);
            break;
    }
}

void BulgarianLine::UnitsBg(QStringView n, const OneTwo& counted) {
    W += unitsWord(TotalDigits::digitAt(n, 0), counted);
}

void BulgarianLine::TensBg(QStringView n, const OneTwo& counted) {
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    if (t == 1) {
        // A ten or teen word after earlier words carries its own conjunction.
        if (!W.isEmpty())
            W += u"и ";
        if (u == 0) {
            W += u"десет";
        } else if (u == 1) {
            W += kUnits[1];
            W += u"адесет";
        } else {
            W += kUnits[u];
            W += u"надесет";
        }
        return;
    }
    W += kUnits[t];
    if (u == 0) {
        W += u"десет";
    } else {
        W += u"десет и ";
        UnitsBg(n, counted);
    }
}

void BulgarianLine::HundredsBg(QStringView n, const OneTwo& counted) {
    const int h = TotalDigits::digitAt(n, 2);
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    if (h == 1) {
        W += u"сто ";
    } else {
        W += multiplier(h);
        W += h <= 3 ? u"ста " : u"стотин ";
    }
    if (t == 0 && u >= 1) {
        W += u"и ";
        UnitsBg(n, counted);
    } else if (t >= 1) {
        TensBg(n.last(2), counted);
    }
}

void BulgarianLine::ThousandsBg(QStringView n, const OneTwo& counted) {
    const int th = TotalDigits::digitAt(n, 3);
    const int h = TotalDigits::digitAt(n, 2);
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    if (th == 1) {
        W += u"хиляда ";
    } else {
        W += multiplier(th);
        W += u" хиляди ";
    }
    if (h >= 1 && t == 0 && u == 0) {
        W += u"и ";
        HundredsBg(n.last(3), counted);
    } else if (h >= 1) {
        HundredsBg(n.last(3), counted);
    } else if (t >= 1) {
        TensBg(n.last(2), counted);
    } else if (u >= 1) {
        W += u"и ";
        UnitsBg(n, counted);
    }
}

void BulgarianLine::TensOfThousandsBg(QStringView n, const OneTwo& counted) {
    TensBg(n.first(2), kThousandsCount);
    GroupAfterBg(u" хиляди ", n.last(3), counted);
}

void BulgarianLine::HundredsOfThousandsBg(QStringView n, const OneTwo& counted) {
    HundredsBg(n.first(3), kThousandsCount);
    GroupAfterBg(u" хиляди ", n.last(3), counted);
}

void BulgarianLine::MillionsBg(QStringView n, const OneTwo& counted) {
    const QStringView count = n.first(n.size() - 6);
    SpellBg(count, kMillionsCount);
    GroupAfterBg(count == u"1" ? u" милион " : u" милиона ", n.last(6), counted);
}

// The word for thousands or millions, then what follows it, joined as the five-digit thousands
// join their last three digits.
void BulgarianLine::GroupAfterBg(QStringView word, QStringView rest, const OneTwo& counted) {
    W += word;
    if (TotalDigits::takesConjunction(rest))
        W += u"и ";
    const QStringView following = TotalDigits::withoutLeadingZeros(rest);
    if (!following.isEmpty())
        SpellBg(following, counted);
}

void BulgarianLine::StotinkiBg(QStringView f) {
    if (f == u"00")
        return;
    W += u" и ";
    W += u" 0";
    W += u'.';
    W += f;
}

}  // namespace

QString AmountInWordsBg(const QString& total, const HomeCurrency& home) {
    return BulgarianLine(home).spell(TotalDigits::read(total));
}
