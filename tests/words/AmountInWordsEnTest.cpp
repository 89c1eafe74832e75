/*
 * Checks AmountInWordsEn against tables of totals and the exact lines expected back: the words of
 * the integer part, then " and  " with the cents as a decimal when they are not zero, then a space
 * and the currency code. The double and trailing spaces in the expected lines are part of the
 * pinned output, as the 40, 80 and 1003 cases show.
 */
#include "core/words/AmountInWordsEn.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* total;
    const char* line;
};

// Every case here runs with the code EUR; the streamed total names the failing row in the test
// output.
void expectLines(const LineCase* begin, const LineCase* end) {
    for (const LineCase* c = begin; c != end; ++c)
        EXPECT_EQ(AmountInWordsEn(QString::fromUtf8(c->total), QStringLiteral("EUR")),
                  QString::fromUtf8(c->line))
            << "total " << c->total;
}

// The words of the whole units, trailing spaces included: each integer part is spelled as the
// total "<integer>.00", whose line is the words and " EUR".
TEST(AmountInWordsEn, SpellsTheWholeUnits) {
    // Each entry is only an integer part: the loop below turns 68 into the total "68.00" and
    // expects "sixty eight EUR".
    const LineCase cases[] = {
        {"7", "seven"},
        {"14", "fourteen"},
        {"15", "fifteen"},
        {"18", "eighteen"},
        {"20", "twenty"},
        {"21", "twenty one"},
        {"40", "forty "},
        {"50", "fifty"},
        {"55", "fifty five"},
        {"68", "sixty eight"},
        {"80", "eighty "},
        {"100", "one hundred "},
        {"105", "one hundred and five"},
        {"115", "one hundred and fifteen"},
        {"120", "one hundred twenty"},
        {"1000", "one thousand "},
        {"1003", "one thousand  and three"},
        {"1011", "one thousand and eleven"},
        {"1200", "one thousand and two hundred "},
        {"1205", "one thousand two hundred and five"},
        {"2018", "two thousand and eighteen"},
        {"10000", "ten thousand "},
        {"10015", "ten thousand and fifteen"},
        {"12345", "twelve thousand and three hundred forty five"},
        {"21000", "twenty one thousand "},
        {"100000", "one hundred  thousand "},
        {"123456", "one hundred twenty three thousand and four hundred fifty six"},
        {"999999", "nine hundred ninety nine thousand and nine hundred ninety nine"},
        // The remaining tens and the joins after a count of thousands.
        {"30", "thirty"},
        {"44", "forty four"},
        {"88", "eighty eight"},
        {"19", "nineteen"},
        {"1020", "one thousand twenty"},
        {"10020", "ten thousand and twenty"},
        {"10005", "ten thousand and five"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(AmountInWordsEn(QString::fromUtf8(c.total) + QStringLiteral(".00"),
                                  QStringLiteral("EUR")),
                  QString::fromUtf8(c.line) + QStringLiteral(" EUR"))
            << "integer part " << c.total;
}

// Cents are not spelled out: 7.50 gives "seven", then " and  0.50", then " EUR", while 1.00 has no
// cents part at all.
TEST(AmountInWordsEn, WritesTheWholeLine) {
    const LineCase cases[] = {
        {"1.00", "one EUR"},
        {"7.50", "seven and  0.50 EUR"},
        {"60.00", "sixty  EUR"},
        {"120.05", "one hundred twenty and  0.05 EUR"},
        {"1205.10", "one thousand two hundred and five and  0.10 EUR"},
        {"12345.67", "twelve thousand and three hundred forty five and  0.67 EUR"},
        {"1000000.25", "one million  and  0.25 EUR"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

// The code argument is written as given at the end of the line, not fixed to EUR.
TEST(AmountInWordsEn, WritesTheGivenCurrencyCode) {
    EXPECT_EQ(AmountInWordsEn(QStringLiteral("3.00"), QStringLiteral("USD")), u"three USD");
}

// "million" stays singular from two on, unlike the Bulgarian plural, and whatever follows the
// millions is joined with "and".
TEST(AmountInWordsEn, SpellsMillions) {
    const LineCase cases[] = {
        {"1000000.00", "one million  EUR"},
        {"2000000.00", "two million  EUR"},
        {"1000015.00", "one million and fifteen EUR"},
        {"1000020.00", "one million and twenty EUR"},
        {"1001000.00", "one million and one thousand  EUR"},
        {"1200000.00", "one million and two hundred  thousand  EUR"},
        {"2345678.90",
         "two million and three hundred forty five thousand and six hundred seventy eight and  "
         "0.90 EUR"},
        {"999999999.99",
         "nine hundred ninety nine million and nine hundred ninety nine thousand and nine "
         "hundred ninety nine and  0.99 EUR"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

// Zero is spelled "zero" both alone and before cents, and a negative total puts "minus " before
// the words, so -0.05 becomes "minus zero and  0.05 EUR".
TEST(AmountInWordsEn, SpellsZeroAndNegativeTotals) {
    const LineCase cases[] = {
        {"0.50", "zero and  0.50 EUR"},         {"0.00", "zero EUR"},
        {"-7.50", "minus seven and  0.50 EUR"}, {"-15.00", "minus fifteen EUR"},
        {"-0.05", "minus zero and  0.05 EUR"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

}  // namespace
