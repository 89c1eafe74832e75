#include "core/words/AmountInWordsEn.h"

#include "core/words/TotalDigits.h"

namespace {

constexpr const char16_t* kUnits[] = {u"",     u"one", u"two",   u"three", u"four",
                                      u"five", u"six", u"seven", u"eight", u"nine"};

constexpr const char16_t* kTeens[] = {u"ten",      u"eleven",  u"twelve",  u"thirteen",
                                      u"fourteen", u"fifteen", u"sixteen", u"seventeen",
                                      u"eighteen", u"nineteen"};

// The tens as printed when no units word follows: those of four and of six to nine have always
// carried a trailing space ("sixty  EUR"), the others none.
constexpr const char16_t* kTens[] = {u"",      u"",       u"twenty",   u"thirty",  u"forty ",
                                     u"fifty", u"sixty ", u"seventy ", u"eighty ", u"ninety "};

// Builds one line. Each group routine appends to E and reads the last digits of the number it
// is given.
class EnglishLine {
public:
    QString spell(const TotalDigits& total, QStringView currencyCode);

private:
    void SpellEn(QStringView n);
    void UnitsEn(QStringView n);
    void TensEn(QStringView n);
    void HundredsEn(QStringView n);
    void ThousandsEn(QStringView n);
    void TensOfThousandsEn(QStringView n);
    void HundredsOfThousandsEn(QStringView n);
    void MillionsEn(QStringView n);
    void GroupAfterEn(QStringView word, QStringView rest);
    void CentsEn(QStringView f);

    QString E;
};

QString EnglishLine::spell(const TotalDigits& total, QStringView currencyCode) {
    E.clear();
    if (total.whole == u"0")
        E += u"zero";
    else
        SpellEn(total.whole);
    CentsEn(total.cents);
    E += u' ';
    E += currencyCode;
    // The sign goes in front only now: the routines take an empty line for "nothing spelled
    // yet".
    return total.negative ? QStringLiteral("minus ") + E : E;
}

// Chooses the group routine by the number of digits (no leading zeros).
void EnglishLine::SpellEn(QStringView n) {
    switch (n.size()) {
        case 1:
            UnitsEn(n);
            break;
        case 2:
            TensEn(n);
            break;
        case 3:
            HundredsEn(n);
            break;
        case 4:
            ThousandsEn(n);
            break;
        case 5:
            TensOfThousandsEn(n);
            break;
        case 6:
            HundredsOfThousandsEn(n);
            break;
        default:
            MillionsEn(n);
            break;
    }
}

void EnglishLine::UnitsEn(QStringView n) {
    E += kUnits[TotalDigits::digitAt(n, 0)];
}

void EnglishLine::TensEn(QStringView n) {
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    if (t == 1) {
        // A ten or teen word after earlier words carries its own conjunction.
        if (!E.isEmpty())
            E += u"and ";
        E += kTeens[u];
        return;
    }
    E += kTens[t];
    if (u >= 1) {
        if (!E.endsWith(u' '))
            E += u' ';
        UnitsEn(n);
    }
}

void EnglishLine::HundredsEn(QStringView n) {
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    E += kUnits[TotalDigits::digitAt(n, 2)];
    E += u" hundred ";
    if (t == 0 && u >= 1) {
        E += u"and ";
        UnitsEn(n);
    } else if (t >= 1) {
        TensEn(n.last(2));
    }
}

void EnglishLine::ThousandsEn(QStringView n) {
    const int h = TotalDigits::digitAt(n, 2);
    const int t = TotalDigits::digitAt(n, 1);
    const int u = TotalDigits::digitAt(n, 0);
    E += kUnits[TotalDigits::digitAt(n, 3)];
    E += u" thousand ";
    if (h >= 1 && t == 0 && u == 0) {
        E += u"and ";
        HundredsEn(n.last(3));
    } else if (h >= 1) {
        HundredsEn(n.last(3));
    } else if (t >= 1) {
        TensEn(n.last(2));
    } else if (u >= 1) {
        E += u" and ";
        UnitsEn(n);
    }
}

void EnglishLine::TensOfThousandsEn(QStringView n) {
    TensEn(n.first(2));
    GroupAfterEn(u" thousand ", n.last(3));
}

void EnglishLine::HundredsOfThousandsEn(QStringView n) {
    HundredsEn(n.first(3));
    GroupAfterEn(u" thousand ", n.last(3));
}

void EnglishLine::MillionsEn(QStringView n) {
    SpellEn(n.first(n.size() - 6));
    GroupAfterEn(u" million ", n.last(6));
}

// The word for thousands or millions, then what follows it, joined as the five-digit thousands
// join their last three digits.
void EnglishLine::GroupAfterEn(QStringView word, QStringView rest) {
    E += word;
    if (TotalDigits::takesConjunction(rest))
        E += u"and ";
    const QStringView following = TotalDigits::withoutLeadingZeros(rest);
    if (!following.isEmpty())
        SpellEn(following);
}

void EnglishLine::CentsEn(QStringView f) {
    if (f == u"00")
        return;
    E += u" and ";
    E += u" 0";
    E += u'.';
    E += f;
}

}  // namespace

QString AmountInWordsEn(const QString& total, const QString& currencyCode) {
    return EnglishLine().spell(TotalDigits::read(total), currencyCode);
}
