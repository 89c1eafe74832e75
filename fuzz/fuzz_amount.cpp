// The amount and number readers, their text forms and RoundToCents, on any text.
//
// Invariants:
// - a text the amount reader takes reads back from its own text form to the same amount, and
//   that form is the shortest one; the reader agrees with the double reader within its rounding;
// - the number text never has an exponent or more than 15 significant digits, reads back within
//   that precision, and writing what was read back gives the same text;
// - RoundToCents rounds by the third decimal, halves away from zero, and completes short texts.
// Only the program's own error (AppError) may leave a function; anything else is a crash.

#include "core/invoice/Amount.h"
#include "core/invoice/DecimalText.h"
#include "core/invoice/Number.h"
#include "core/invoice/RoundToCents.h"
#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

__extension__ typedef __int128 Wide;

bool matches(const QString& text, const char* pattern) {
    static QHash<const char*, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(
            pattern,
            QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))));
    return it->match(text).hasMatch();
}

void checkAmount(const QString& text) {
    DecimalText parts;
    const bool shaped = DecimalText::split(text, parts);
    const std::optional<Amount> amount = Amount::parse(text);
    if (!shaped) {
        FUZZ_REQUIRE(!amount, text);
        return;
    }
    const std::optional<double> number = Number::parse(text);
    if (!number) {
        // Beyond the doubles' range: far beyond the amounts' too.
        FUZZ_REQUIRE(!amount, text);
        return;
    }
    // Within this magnitude every decimal text fits the amount's range once rounded.
    if (std::fabs(*number) < 9.0e14)
        FUZZ_REQUIRE(amount, text);
    if (!amount)
        return;

    // Rounding to four decimals moves the value by half a ten-thousandth at most; the double
    // adds its own relative error.
    const double tolerance = 0.00005 + std::fabs(*number) * 4e-16 + 1e-12;
    FUZZ_REQUIRE(std::fabs(amount->toDouble() - *number) <= tolerance,
                 text + u" -> "_s + amount->text());

    const QString shortest = amount->text();
    FUZZ_REQUIRE(matches(shortest, "-?(0|[1-9][0-9]*)(\\.[0-9]{0,3}[1-9])?") &&
                     shortest != QStringLiteral("-0"),
                 text + u" -> "_s + shortest);
    FUZZ_REQUIRE(Amount::parse(shortest) == amount, text + u" -> "_s + shortest);

    // Two decimals, the rest dropped toward zero.
    const QString cents = amount->textCents();
    FUZZ_REQUIRE(matches(cents, "-?[0-9]+\\.[0-9]{2}") && cents != QStringLiteral("-0.00"),
                 text + u" -> "_s + cents);
    const std::int64_t units = amount->tenThousandths();
    FUZZ_REQUIRE(Amount::parse(cents)->tenThousandths() == units / 100 * 100,
                 text + u" -> "_s + cents);

    // A sum either is exact or refuses with the program's error.
    const Wide doubled = Wide(units) * 2;
    try {
        const Amount sum = *amount + *amount;
        FUZZ_REQUIRE(Wide(sum.tenThousandths()) == doubled, text);
    } catch (const AppError&) {
        FUZZ_REQUIRE(doubled > INT64_MAX || doubled < -INT64_MAX, text);
    }
}

int significantDigits(const QString& text) {
    QString digits = text;
    digits.remove(u'-');
    digits.remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return int(digits.size());
}

void checkNumberText(double value) {
    if (!std::isfinite(value)) {
        try {
            Number::text(value);
        } catch (const AppError&) {
            return;
        }
        fuzzFail("a value that is not finite has no text");
    }
    const QString text = Number::text(value);
    const QString detail = QString::number(value, 'g', 17) + u" -> "_s + text;
    FUZZ_REQUIRE(
        matches(text, "-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?") && text != QStringLiteral("-0"),
        detail);
    FUZZ_REQUIRE(significantDigits(text) <= 15, detail);
    const std::optional<double> back = Number::parse(text);
    // The largest doubles round up past the largest double at fifteen digits; such a text is
    // refused when read, as any number out of range is.
    if (!back && std::fabs(value) > 1.797693134862315e308)
        return;
    FUZZ_REQUIRE(back, detail);
    // Fifteen significant digits: at most half a unit in the fifteenth digit, plus the reading
    // back.
    // A value below the smallest normal double carries fewer digits of its own.
    const double allowed = std::max(std::fabs(value) * 5.2e-15, 1e-307);
    FUZZ_REQUIRE(std::fabs(*back - value) <= allowed, detail);
    FUZZ_REQUIRE(Number::text(*back) == text, detail + u" -> "_s + Number::text(*back));
}

void checkNumber(const QString& text) {
    DecimalText parts;
    const std::optional<double> number = Number::parse(text);
    if (!DecimalText::split(text, parts)) {
        FUZZ_REQUIRE(!number, text);
        return;
    }
    if (number)
        checkNumberText(*number);
}

// The reference rounding: the value cut after its third decimal, rounded half away from zero,
// in cents. Only for plain texts whose cents fit comfortably.
std::optional<std::int64_t> referenceCents(const QString& text) {
    if (!matches(text, "-?[0-9]{1,13}\\.[0-9]{3,}"))
        return std::nullopt;
    const bool negative = text.startsWith(u'-');
    const qsizetype point = text.indexOf(u'.');
    const QString whole = text.mid(negative ? 1 : 0, point - (negative ? 1 : 0));
    const std::int64_t thousandths =
        whole.toLongLong() * 1000 + text.mid(point + 1, 3).toLongLong();
    const std::int64_t cents = (thousandths + 5) / 10;
    return negative ? -cents : cents;
}

void checkRoundToCents(const QString& given) {
    // Spaces around the amount play no part.
    const QString text = given.trimmed();
    QString rounded;
    try {
        rounded = RoundToCents(given);
    } catch (const AppError&) {
        // Only a text with three or more decimals is read as a number at all.
        const qsizetype point = text.indexOf(u'.');
        FUZZ_REQUIRE(point >= 0 && text.size() - point - 1 >= 3, text);
        FUZZ_REQUIRE(!referenceCents(text), text);
        return;
    }
    const qsizetype point = text.indexOf(u'.');
    const qsizetype decimals = point < 0 ? -1 : text.size() - point - 1;
    if (decimals < 0)
        FUZZ_REQUIRE(rounded == text + QStringLiteral(".00"), text + u" -> "_s + rounded);
    else if (decimals == 0 || decimals == 2)
        FUZZ_REQUIRE(rounded == text, text + u" -> "_s + rounded);
    else if (decimals == 1)
        FUZZ_REQUIRE(rounded == text + u'0', text + u" -> "_s + rounded);
    else if (const std::optional<std::int64_t> cents = referenceCents(text)) {
        FUZZ_REQUIRE(matches(rounded, "-?[0-9]+\\.[0-9]{2}"), text + u" -> "_s + rounded);
        const std::optional<Amount> got = Amount::parse(rounded);
        FUZZ_REQUIRE(got && got->tenThousandths() == *cents * 100, text + u" -> "_s + rounded);
        FUZZ_REQUIRE(*cents != 0 || !rounded.startsWith(u'-'), text + u" -> "_s + rounded);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzzText(reinterpret_cast<const char*>(data), size);
    checkAmount(text);
    checkNumber(text);
    checkRoundToCents(text);
    // The raw bytes as a double reach the number text's corners (tiny, huge, not finite) that
    // no short decimal text does.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkNumberText(value);
    }
    return 0;
}
