// The Bulgarian and English amount in words, on any text and on any total up to the largest.
//
// Invariants:
// - a total that reads as a number with at most two decimals and nine whole digits is spelled,
//   every other text is refused with the program's error;
// - the words read back to the whole units they spell (a small reader of number words here,
//   written apart from the spelling routines), the hundredths stand as a figure, the sign in
//   front only for a total below zero, and the line ends with the currency mark;
// - in Bulgarian the words for one and two agree with what they count: "една", "две" before
//   "хиляди", "един", "два" elsewhere.

#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"
#include "core/words/AmountInWordsBg.h"
#include "core/words/AmountInWordsEn.h"
#include "fuzz/FuzzCheck.h"

#include <QHash>
#include <QStringList>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// A total as the reference sees it: whole units and hundredths, or nothing when it must be
// refused.
struct Total {
    bool negative = false;
    std::int64_t whole = 0;
    int cents = 0;
};

std::optional<Total> referenceTotal(const QString& text) {
    DecimalText parts;
    if (!DecimalText::split(text, parts))
        return std::nullopt;
    for (qsizetype i = 2; i < parts.fraction.size(); ++i)
        if (parts.fraction[i] != u'0')
            return std::nullopt;
    QString whole = parts.whole;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 9)
        return std::nullopt;
    Total total;
    total.whole = whole.toLongLong();
    total.cents = parts.fraction.left(2).leftJustified(2, u'0').toInt();
    total.negative = parts.negative && (total.whole != 0 || total.cents != 0);
    return total;
}

// Strips the parts around the words: the sign, the hundredths figure and the mark. Returns
// the words of the whole units.
QString wordsOf(QString line, const Total& total, const QString& minus, const QString& mark,
                const QString& conjunction) {
    const QString detail = line;
    FUZZ_REQUIRE(line.startsWith(minus) == total.negative, detail);
    if (total.negative)
        line.remove(0, minus.size());
    FUZZ_REQUIRE(line.endsWith(mark), detail);
    line.chop(mark.size());
    if (total.cents != 0) {
        const QString figure = u' ' + conjunction + QStringLiteral("  0.") +
                               QString::number(total.cents).rightJustified(2, u'0');
        FUZZ_REQUIRE(line.endsWith(figure), detail);
        line.chop(figure.size());
    }
    return line;
}

// Reads number words back: counts build up in `current`, "hundred" multiplies it, the words
// for thousands and millions close a group.
struct WordReader {
    QHash<QString, int> values;  // words that add to the current group
    QString hundred;             // "hundred" when it is a word of its own
    QString thousandOne;         // "хиляда": one thousand in one word
    QStringList thousands;       // the words that multiply a count by a thousand
    QStringList millions;        // and by a million
    QString conjunction;
    QString zero;

    std::optional<std::int64_t> read(const QString& words) const {
        const QStringList tokens = words.split(u' ', Qt::SkipEmptyParts);
        if (tokens == QStringList{zero})
            return 0;
        std::int64_t total = 0;
        std::int64_t current = 0;
        for (const QString& token : tokens) {
            if (token == conjunction)
                continue;
            if (!hundred.isEmpty() && token == hundred) {
                if (current < 1 || current > 9)
                    return std::nullopt;
                current *= 100;
            } else if (token == thousandOne) {
                if (current != 0)
                    return std::nullopt;
                total += 1000;
            } else if (thousands.contains(token)) {
                if (current < 1 || current > 999)
                    return std::nullopt;
                total += current * 1000;
                current = 0;
            } else if (millions.contains(token)) {
                if (current < 1 || current > 999 || total != 0)
                    return std::nullopt;
                total += current * 1000000;
                current = 0;
            } else if (values.contains(token)) {
                current += values.value(token);
            } else {
                return std::nullopt;
            }
        }
        return total + current;
    }
};

WordReader englishReader() {
    WordReader r;
    const char* units[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    const char* teens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                           "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    const char* tens[] = {"twenty", "thirty",  "forty",  "fifty",
                          "sixty",  "seventy", "eighty", "ninety"};
    for (int i = 0; i < 9; ++i)
        r.values.insert(QString::fromLatin1(units[i]), i + 1);
    for (int i = 0; i < 10; ++i)
        r.values.insert(QString::fromLatin1(teens[i]), 10 + i);
    for (int i = 0; i < 8; ++i)
        r.values.insert(QString::fromLatin1(tens[i]), 20 + 10 * i);
    r.hundred = QStringLiteral("hundred");
    r.thousands = {QStringLiteral("thousand")};
    r.millions = {QStringLiteral("million")};
    r.conjunction = QStringLiteral("and");
    r.zero = QStringLiteral("zero");
    return r;
}

WordReader bulgarianReader() {
    WordReader r;
    const QStringList units = {u"един"_s, u"два"_s,   u"три"_s,  u"четири"_s, u"пет"_s,
                               u"шест"_s, u"седем"_s, u"осем"_s, u"девет"_s};
    for (int i = 0; i < 9; ++i)
        r.values.insert(units[i], i + 1);
    r.values.insert(u"една"_s, 1);
    r.values.insert(u"две"_s, 2);
    r.values.insert(u"десет"_s, 10);
    r.values.insert(u"единадесет"_s, 11);
    for (int i = 1; i < 9; ++i)
        r.values.insert(units[i] + u"надесет"_s, 11 + i);
    for (int i = 1; i < 9; ++i)
        r.values.insert(units[i] + u"десет"_s, 10 * (i + 1));
    r.values.insert(u"сто"_s, 100);
    r.values.insert(u"двеста"_s, 200);
    r.values.insert(u"триста"_s, 300);
    for (int i = 3; i < 9; ++i)
        r.values.insert(units[i] + u"стотин"_s, 100 * (i + 1));
    r.thousandOne = u"хиляда"_s;
    r.thousands = {u"хиляди"_s};
    r.millions = {u"милион"_s, u"милиона"_s};
    r.conjunction = u"и"_s;
    r.zero = u"нула"_s;
    return r;
}

// "една" and "две" count thousands; "един" and "два" count leva and millions.
void checkAgreement(const QString& words, const QString& line) {
    const QStringList tokens = words.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const bool beforeThousands = i + 1 < tokens.size() && tokens[i + 1] == u"хиляди"_s;
        if (tokens[i] == u"една"_s || tokens[i] == u"две"_s)
            FUZZ_REQUIRE(beforeThousands, line);
        if (tokens[i] == u"един"_s || tokens[i] == u"два"_s)
            FUZZ_REQUIRE(!beforeThousands, line);
        if (tokens[i] == u"милион"_s)
            FUZZ_REQUIRE(i == 1 && tokens[0] == u"един"_s, line);
    }
}

void checkTotal(const QString& text) {
    static const WordReader english = englishReader();
    static const WordReader bulgarian = bulgarianReader();
    const std::optional<Total> total = referenceTotal(text);

    QString bg;
    QString en;
    try {
        bg = AmountInWordsBg(text);
        FUZZ_REQUIRE(total, text + u" -> "_s + bg);
    } catch (const AppError&) {
        FUZZ_REQUIRE(!total, text);
    }
    try {
        en = AmountInWordsEn(text, QStringLiteral("EUR"));
        FUZZ_REQUIRE(total, text + u" -> "_s + en);
    } catch (const AppError&) {
        FUZZ_REQUIRE(!total, text);
    }
    if (!total)
        return;

    const QString bgWords = wordsOf(bg, *total, u"минус "_s, u" BGL"_s, u"и"_s);
    FUZZ_REQUIRE(bulgarian.read(bgWords) == total->whole, text + u" -> "_s + bg);
    checkAgreement(bgWords, bg);
    const QString enWords = wordsOf(en, *total, u"minus "_s, u" EUR"_s, u"and"_s);
    FUZZ_REQUIRE(english.read(enWords) == total->whole, text + u" -> "_s + en);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkTotal(fuzzText(reinterpret_cast<const char*>(data), size));
    // The first bytes as a total in hundredths, so that every size of number is reached.
    if (size >= 5) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data, 5);
        const std::uint64_t hundredths = raw % 100000000000ULL;
        checkTotal(QString::number(hundredths / 100) + u'.' +
                   QString::number(hundredths % 100).rightJustified(2, u'0'));
    }
    return 0;
}
