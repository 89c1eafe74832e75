/*
 * Implements Decimal as a 128-bit digit value scaled by a power of ten. Every construction goes
 * through the private constructor, which strips trailing fraction zeros, so equal values compare
 * equal. Texts are read through DecimalText, and binary doubles go out and come back through their
 * shortest text. The number rounds to Amount with ties to even, or to cents by the third decimal
 * with halves away from zero. Any overflow throws AppError.
 */
#include "core/invoice/Decimal.h"

#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

__extension__ typedef __int128 Wide;

AppError tooLarge() {
    return AppError(QStringLiteral("Сумата е твърде голяма"));
}

Wide power10(int exponent) {
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// The compiler builtin reports 128-bit overflow, which is then thrown as "too large".
Wide times(Wide a, Wide b) {
    Wide product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw tooLarge();
    return product;
}

Wide magnitude(Wide value) {
    return value < 0 ? -value : value;
}

// Whole hundredths from whole thousandths, the last digit deciding: 5 and up goes away from
// zero.
Amount centsOfThousandths(Wide thousandths, bool negative) {
    // The input is a non-negative magnitude, and the sign is applied afterwards, so halves round
    // away from zero. For example, 12345 thousandths (12.345) gives 1235 cents. A result of zero
    // cents never gets a sign.
    const Wide cents = (thousandths + 5) / 10;
    const Wide units = times(cents, 100);
    if (units > std::numeric_limits<std::int64_t>::max())
        throw tooLarge();
    return Amount::fromTenThousandths(std::int64_t(negative && cents != 0 ? -units : units));
}

}  // namespace

// Normalisation example: fromDigits(1500, 2) becomes digits 15 with 1 decimal, that is 1.5. This
// is what lets operator== compare digits and decimals directly.
Decimal::Decimal(Wide digits, int decimals) : digits_(digits), decimals_(decimals) {
    while (decimals_ > 0 && digits_ % 10 == 0) {
        digits_ /= 10;
        --decimals_;
    }
}

Decimal Decimal::fromDigits(std::int64_t digits, int decimals) {
    return Decimal(Wide(digits), decimals);
}

Decimal Decimal::of(Amount amount) {
    return Decimal(Wide(amount.tenThousandths()), 4);
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    DecimalText parts;
    if (!DecimalText::split(text, parts))
        return std::nullopt;
    QString fraction = parts.fraction;
    // Trailing fraction zeros are dropped before counting, so "1.500" counts as 1.5 and uses 2
    // digits.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString all = parts.whole + fraction;
    qsizetype first = 0;
    // Leading zeros are skipped, so "000123.4" counts 4 significant digits.
    while (first < all.size() && all[first] == u'0')
        ++first;
    // With at most 18 digits each value is below 10^18, so a product stays below 10^36, well under
    // the 128-bit limit of about 1.7×10^38.
    if (all.size() - first > kMaxDigits || fraction.size() > kMaxDigits)
        return std::nullopt;
    Wide digits = 0;
    for (qsizetype i = first; i < all.size(); ++i)
        digits = digits * 10 + (all[i].unicode() - u'0');
    // Any zero, including "-0.00", returns the default Decimal with 0 decimals.
    if (digits == 0)
        return Decimal();
    return Decimal(parts.negative ? -digits : digits, int(fraction.size()));
}

Decimal Decimal::read(const QString& text) {
    const std::optional<Decimal> number = parse(text);
    if (!number)
        throw AppError::notANumber(text);
    return *number;
}

std::optional<Decimal> Decimal::fromStored(double stored) {
    if (!std::isfinite(stored))
        return std::nullopt;
    // to_chars without a precision writes the shortest text that reads back as the same double;
    // 0.1 gives "0.1". The buffer holds the longest fixed-format finite double. A value needing
    // more than 18 digits or decimals, such as 1e-20, makes parse fail.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, stored, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    return parse(QString::fromLatin1(buffer, end - buffer));
}

double Decimal::toStored() const {
    // The exact decimal text is read by from_chars, which yields the nearest double.
    const std::string plain = text().toStdString();
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

QString Decimal::text() const {
    Wide rest = magnitude(digits_);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(rest % 10)));
        rest /= 10;
    } while (rest > 0);
    // Example: digits 5 with 3 decimals is padded to "0005" and printed "0.005".
    if (digits.size() <= decimals_)
        digits = QString(decimals_ - digits.size() + 1, u'0') + digits;
    QString result = digits.left(digits.size() - decimals_);
    if (decimals_ > 0)
        result += u'.' + digits.right(decimals_);
    return digits_ < 0 ? u'-' + result : result;
}

Decimal Decimal::operator*(Decimal other) const {
    return Decimal(times(digits_, other.digits_), decimals_ + other.decimals_);
}

Amount Decimal::toAmount() const {
    Wide units = magnitude(digits_);
    if (decimals_ <= 4) {
        units = times(units, power10(4 - decimals_));
    } else {
        // Example: 1.23455 (digits 123455, 5 decimals) has divisor 10 and remainder 5. The kept
        // value 12345 is odd, so it becomes 12346; ties round to even.
        const Wide divisor = power10(decimals_ - 4);
        const Wide rest = units % divisor;
        units /= divisor;
        if (rest * 2 > divisor || (rest * 2 == divisor && units % 2 != 0))
            ++units;
    }
    if (units > std::numeric_limits<std::int64_t>::max())
        throw tooLarge();
    return Amount::fromTenThousandths(std::int64_t(digits_ < 0 ? -units : units));
}

Amount Decimal::toCents() const {
    const Wide whole = magnitude(digits_);
    const Wide thousandths =
        decimals_ <= 3 ? times(whole, power10(3 - decimals_)) : whole / power10(decimals_ - 3);
    return centsOfThousandths(thousandths, digits_ < 0);
}

Amount Decimal::dividedCents(Amount dividend) const {
    if (digits_ == 0)
        throw AppError(QStringLiteral("Делене на нула"));
    // dividend / this = units × 10^-4 / (digits × 10^-decimals); in thousandths that is
    // units × 10^decimals / (digits × 10).
    const Wide units = magnitude(Wide(dividend.tenThousandths()));
    // The quotient is truncated to thousandths and then rounded to cents. Example: 10.00 (100000
    // units) divided by 3 gives 100000 / 30 = 3333 thousandths, which rounds to 3.33.
    const Wide thousandths = times(units, power10(decimals_)) / times(magnitude(digits_), 10);
    // The result is negative when exactly one of dividend and divisor is negative.
    return centsOfThousandths(thousandths, (dividend.isNegative()) != (digits_ < 0));
}
