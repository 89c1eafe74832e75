/*
 * Tests the Amount type, the double-based Number helpers and the RoundToCents text rounding, each
 * against tables of inputs and expected texts. Amount is built from ten-thousandths held in a
 * 64-bit integer. It reads to four decimals with ties to even, writes either its shortest text or
 * exactly two decimals, and throws AppError on overflow or unreadable text. Number prints fifteen
 * significant digits with no exponent. RoundToCents rounds on the third decimal, halves away from
 * zero.
 */
#include "core/invoice/Amount.h"
#include "core/invoice/Number.h"
#include "core/invoice/RoundToCents.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One table row: the text to parse, and the shortest text expected back.
struct AmountCase {
    const char* input;
    const char* text;  // nullptr: the input does not read as an amount
};

TEST(Amount, ReadsAndWritesShortestText) {
    // Past four decimals, ties go to even. 1.00005 is exactly halfway and its fourth decimal 0 is
    // even, so it stays 1. 1.00015 is halfway with an odd 1, so it becomes 1.0002. Twenty nines
    // exceed the 64-bit store and are refused.
    const AmountCase cases[] = {
        {"120", "120"},
        {"120.50", "120.5"},
        {"2.4725", "2.4725"},
        {"0", "0"},
        {"0.00", "0"},
        {"-20.00", "-20"},
        {" 12.5 ", "12.5"},
        {".05", "0.05"},
        {"12.", "12"},
        {"+3", "3"},
        {"-0", "0"},
        {"00.05", "0.05"},
        // Further decimals round to the nearest, ties to even.
        {"1.00005", "1"},
        {"1.00015", "1.0002"},
        {"1.000051", "1.0001"},
        {"1.00004999", "1"},
        {"-1.00015", "-1.0002"},
        {"2.99995", "3"},
        {"", nullptr},
        {"-", nullptr},
        {".", nullptr},
        {"1-2", nullptr},
        {"1.2.3", nullptr},
        {"abc", nullptr},
        {"1e3", nullptr},
        {"1,5", nullptr},
        {"--5", nullptr},
        {"99999999999999999999", nullptr},
    };
    for (const AmountCase& c : cases) {
        const std::optional<Amount> a = Amount::parse(QString::fromUtf8(c.input));
        // A null expected text marks a refusal: parse must return an empty optional, and nothing
        // more is checked.
        if (!c.text) {
            EXPECT_FALSE(a) << c.input;
            continue;
        }
        // ASSERT stops this case before dereferencing an empty optional.
        ASSERT_TRUE(a) << c.input;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text)) << c.input;
    }
}

TEST(Amount, CentsTextHasExactlyTwoDecimals) {
    EXPECT_EQ(Amount::read("1").textCents(), "1.00");
    EXPECT_EQ(Amount::read("12.3").textCents(), "12.30");
    // -0.0099 rounds to zero cents and prints with no minus sign.
    EXPECT_EQ(Amount::read("-0.0099").textCents(), "0.00");
    EXPECT_EQ(Amount::read("-4.5").textCents(), "-4.50");
}

TEST(Amount, ArithmeticRefusesOverflowInsteadOfWrapping) {
    // Five below the int64 maximum. Adding 1 (10000 ten-thousandths) passes the top, two
    // subtractions from -1 pass the bottom, and a factor of 20000 overflows the product.
    const Amount big = Amount::fromTenThousandths(std::numeric_limits<std::int64_t>::max() - 5);
    EXPECT_THROW(big + Amount::read("1"), AppError);
    EXPECT_THROW(Amount::read("-1") - big - big, AppError);
    EXPECT_THROW(big.timesTruncated(20000), AppError);
}

TEST(Amount, VatIsTruncatedTowardZero) {
    // The factor is in ten-thousandths, so 2000 is 0.2. 1.67 × 0.2 = 0.334 exactly. 0.0004 × 0.2 =
    // 0.00008 truncates to 0. -0.0009 × 0.2 = -0.00018 truncates toward zero to -0.0001.
    EXPECT_EQ(Amount::read("1.67").timesTruncated(2000).text(), "0.334");
    EXPECT_EQ(Amount::read("0.0004").timesTruncated(2000).text(), "0");
    EXPECT_EQ(Amount::read("-0.0009").timesTruncated(2000).text(), "-0.0001");
}

TEST(Amount, ExactProductsKeepEveryDecimal) {
    // 195583 with 5 decimals is 1.95583. Every decimal of the product is kept: 0.0001 × 1.95583 =
    // 0.000195583, beyond the four an Amount stores.
    EXPECT_EQ(Amount::read("10").timesExactText(195583, 5), "19.5583");
    EXPECT_EQ(Amount::read("0.0001").timesExactText(195583, 5), "0.000195583");
    EXPECT_EQ(Amount::read("-2.5").timesExactText(195583, 5), "-4.889575");
    EXPECT_EQ(Amount::read("0").timesExactText(195583, 5), "0");
}

TEST(Amount, ConversionErrorNamesTheText) {
    try {
        Amount::read("abc");
        FAIL() << "no error";
    } catch (const AppError& e) {
        // Only the quoted input text is checked for, not the rest of the wording.
        EXPECT_TRUE(e.message().contains("\"abc\"")) << e.message().toStdString();
    }
}

TEST(Number, TextHasFifteenSignificantDigitsAndNoExponent) {
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints 0.3. Digits past fifteen come out as
    // zeros, as 123456789012345678 gives 123456789012346000.
    const std::pair<double, const char*> cases[] = {
        {37.5 / 1.95583, "19.1734455448582"},
        {1.11 * 1.5, "1.665"},
        {3.015, "3.015"},
        {-20.0, "-20"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {0.1 + 0.2, "0.3"},
        {1e-7, "0.0000001"},
        {1.5e16, "15000000000000000"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Number::text(value), text) << value;
}

TEST(Number, ParsesDecimalTextsOnly) {
    EXPECT_EQ(Number::parse("12.5"), 12.5);
    EXPECT_EQ(Number::parse(" -3 "), -3.0);
    EXPECT_EQ(Number::parse(".5"), 0.5);
    // Exponents, commas, hexadecimal and inf/nan are all refused. read throws where parse returns
    // empty.
    for (const char* bad : {"", "-", "1-2", "1e5", "1,5", "inf", "nan", "0x10"})
        EXPECT_FALSE(Number::parse(bad)) << bad;
    EXPECT_THROW(Number::read("x"), AppError);
}

// Found by fuzzing: a fraction too small for a double was no number, though the amount reader
// takes it as zero. It is zero; a whole part too large stays no number.
TEST(Number, BeyondTheDoublesRange) {
    // A point, 400 zeros, then 73: below the smallest double, so it reads as 0.0. A 401-digit
    // whole part is out of range and refused, even with the tiny fraction after it.
    const QString tiny = "." + QString(400, u'0') + "73";
    EXPECT_EQ(Number::parse(tiny), 0.0);
    EXPECT_EQ(Number::parse("-0" + tiny), 0.0);
    // Amount agrees: its four decimals round the tiny fraction to zero.
    EXPECT_EQ(Amount::parse(tiny), Amount::read("0"));
    EXPECT_FALSE(Number::parse("1" + QString(400, u'0')));
    EXPECT_FALSE(Number::parse("1" + QString(400, u'0') + tiny));
}

TEST(RoundToCents, FollowsTheThirdDecimal) {
    // 0.995 carries into 1.00, and 12. comes back unchanged. -0.004 gives 0.00 with no sign, while
    // -0.005 is a half and goes away from zero to -0.01.
    const std::pair<const char*, const char*> cases[] = {
        {"2.4749", "2.47"},
        {"2.4751", "2.48"},
        {"12.345", "12.35"},
        {"0.995", "1.00"},
        {"12.295", "12.30"},
        {"12.3", "12.30"},
        {"5", "5.00"},
        {"12.", "12."},
        {"12.34", "12.34"},
        {"9.999", "10.00"},
        {"0.004", "0.00"},
        // Negative amounts round symmetrically, halves away from zero.
        {"-1.235", "-1.24"},
        {"-1.234", "-1.23"},
        {"-0.995", "-1.00"},
        {"-0.004", "0.00"},
        {"-0.005", "-0.01"},
        {"-20", "-20.00"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(RoundToCents(input), expected) << input;
}

}  // namespace
