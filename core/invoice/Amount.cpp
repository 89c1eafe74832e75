/*
 * Implements Amount's exact arithmetic in ten-thousandths: reading through DecimalText with
 * rounding, the two text forms, and sums and products. Results are first formed as 128-bit values
 * and range-checked before they are narrowed back to 64 bits. A result out of range throws
 * AppError.
 */
#include "core/invoice/Amount.h"

#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"

#include <limits>

namespace {

// Products and sums are formed one size up so that an overflow can be seen before it happens.
__extension__ typedef __int128 Wide;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The allowed range is symmetric, ±kMax, so arithmetic here never produces the most negative
// 64-bit value.
Amount checked(Wide units) {
    if (units > kMax || units < -kMax)
        throw AppError(QStringLiteral("Сумата е твърде голяма"));
    return Amount::fromTenThousandths(std::int64_t(units));
}

// Splits |units| into whole and ten-thousandths without overflowing on the most negative value.
void magnitude(std::int64_t units, std::uint64_t& whole, std::uint64_t& fraction) {
    // Negating in unsigned arithmetic gives 2^63 for the most negative value, where signed
    // negation would overflow.
    const std::uint64_t abs = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    whole = abs / Amount::kScale;
    fraction = abs % Amount::kScale;
}

}  // namespace

std::optional<Amount> Amount::parse(const QString& text) {
    DecimalText parts;
    if (!DecimalText::split(text, parts))
        return std::nullopt;
    Wide units = 0;
    for (QChar c : parts.whole) {
        units = units * 10 + (c.unicode() - u'0');
        // The check inside the loop keeps each step below kMax, so the 128-bit multiply by 10 can
        // never wrap, however long the digit string is.
        if (units > kMax)
            return std::nullopt;
    }
    const QString& fraction = parts.fraction;
    // Exactly four fraction digits are always taken, padded with zeros: "1.5" gives 15000.
    for (int i = 0; i < 4; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    if (fraction.size() > 4) {
        // Round the dropped digits to the nearest, ties to an even last kept digit.
        const int first = fraction[4].unicode() - u'0';
        bool beyond = false;
        for (qsizetype i = 5; i < fraction.size(); ++i)
            beyond = beyond || fraction[i] != u'0';
        // Worked values: "0.00005" stays 0 because the kept digit 0 is even. "0.00015" becomes 2
        // because 1 is odd. "0.000051" becomes 1 because a nonzero digit lies beyond the 5.
        if (first > 5 || (first == 5 && (beyond || units % 2 != 0)))
            ++units;
    }
    // Rounding up can push the value just past kMax, so the range is checked again here.
    if (units > kMax)
        return std::nullopt;
    return Amount(std::int64_t(parts.negative ? -units : units));
}

Amount Amount::read(const QString& text) {
    const std::optional<Amount> amount = parse(text);
    if (!amount)
        throw AppError::notANumber(text);
    return *amount;
}

QString Amount::text() const {
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    magnitude(units_, whole, fraction);
    QString result = QString::number(whole);
    if (fraction != 0) {
        // Padding restores the fraction's leading zeros: fraction 50 becomes "0050", then "005",
        // giving "1.005".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        result += u'.' + digits;
    }
    return units_ < 0 ? u'-' + result : result;
}

QString Amount::textCents() const {
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    magnitude(units_, whole, fraction);
    // The last two ten-thousandth digits are dropped toward zero: fraction 9999 gives 99 cents.
    const std::uint64_t cents = fraction / 100;
    const QString result =
        QString::number(whole) + u'.' + QString::number(cents).rightJustified(2, u'0');
    // A negative amount that prints as zero, such as -0.0049, is written "0.00" without a sign.
    return units_ < 0 && (whole != 0 || cents != 0) ? u'-' + result : result;
}

Amount Amount::operator+(Amount other) const {
    return checked(Wide(units_) + other.units_);
}

Amount Amount::operator-(Amount other) const {
    return checked(Wide(units_) - other.units_);
}

QString Amount::timesExactText(std::int64_t factor, int decimals) const {
    // Both operands fit in 64 bits, so their product stays below 2^126 and cannot overflow the
    // 128-bit value.
    Wide product = Wide(units_) * factor;
    const bool negative = product < 0;
    if (negative)
        product = -product;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(product % 10)));
        product /= 10;
    } while (product > 0);
    // Example: 12345 units (1.2345) times factor 3 with 1 decimal gives 37035 with scale 5. That
    // is padded to "037035" and printed as "0.37035".
    const int scale = 4 + decimals;
    if (digits.size() <= scale)
        digits = QString(scale - digits.size() + 1, u'0') + digits;
    QString whole = digits.left(digits.size() - scale);
    QString fraction = digits.right(scale);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // A product of zero is printed without a sign.
    return negative && text != QStringLiteral("0") ? u'-' + text : text;
}

// Example: 10007 units (1.0007) at ratio 2000 (0.2) gives 20014000 / 10000 = 2001, that is 0.2001;
// the remainder 0.4 is dropped.
Amount Amount::timesTruncated(std::int64_t ratioTenThousandths) const {
    // Integer division truncates toward zero, as the VAT of a line is meant to.
    return checked(Wide(units_) * ratioTenThousandths / kScale);
}
