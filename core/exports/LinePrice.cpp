/*
 * Checks and derives e-invoice unit prices in exact integer arithmetic. ratioOf turns a plain
 * decimal text into an integer over a power of ten, held in 128 bits. agrees then compares
 * quantity × price with the amount on one common scale. fitting divides the amount by the quantity
 * and writes the result back as decimal text through digitsText.
 */
#include "core/exports/LinePrice.h"

#include "core/invoice/DecimalText.h"

namespace {

__extension__ typedef __int128 Wide;

// A plain decimal text as digits over a power of ten.
struct Ratio {
    Wide digits = 0;
    int decimals = 0;
};

std::optional<Ratio> ratioOf(const QString& text) {
    DecimalText parts;
    // A text that DecimalText rejects, or one with more than 24 digits in all, gives no ratio, and
    // then agrees says no and fitting gives none.
    if (!DecimalText::split(text, parts) || parts.whole.size() + parts.fraction.size() > 24)
        return std::nullopt;
    Ratio r;
    for (const QChar c : parts.whole + parts.fraction)
        r.digits = r.digits * 10 + (c.unicode() - u'0');
    r.decimals = int(parts.fraction.size());
    if (parts.negative)
        r.digits = -r.digits;
    return r;
}

Wide power(int exponent) {
    Wide p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

Wide magnitude(Wide v) {
    return v < 0 ? -v : v;
}

QString digitsText(Wide v) {
    QString text;
    do {
        text.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    return text;
}

}  // namespace

namespace LinePrice {

bool agrees(const QString& quantity, const QString& price, Amount amount) {
    const std::optional<Ratio> q = ratioOf(quantity);
    const std::optional<Ratio> p = ratioOf(price);
    if (!q || !p || q->decimals + p->decimals > 20)
        return false;
    // Both sides over 10^(q + p + 4).
    const int decimals = q->decimals + p->decimals;
    const Wide product = q->digits * p->digits * power(4);
    const Wide line = Wide(amount.tenThousandths()) * power(decimals);
    // Both sides are over 10^(q+p+4), where a cent is 100 × 10^(q+p). For quantity "3", price
    // "0.33" and amount 1.00: 990000 against 1000000, a difference of 10000, which is exactly the
    // bound, so they agree. Signs are dropped before the comparison.
    return magnitude(magnitude(product) - magnitude(line)) <= Wide(100) * power(decimals);
}

std::optional<QString> fitting(const QString& quantity, Amount amount) {
    const std::optional<Ratio> q = ratioOf(quantity);
    if (!q || q->digits == 0)
        return std::nullopt;
    // quantity × price is off by at most quantity × 10^-d / 2: d = 2 + the quantity's whole
    // digits keeps that within half a cent.
    const Wide whole = magnitude(q->digits) / power(q->decimals);
    // The number of decimals grows with the quantity's whole digits: quantity "3" gives 3
    // decimals, and 12.5 gives 4.
    const int decimals = 2 + (whole == 0 ? 0 : int(digitsText(whole).size()));
    if (decimals + q->decimals > 24)
        return std::nullopt;
    // price = amount / 10^4 / (digits / 10^q), times 10^d, rounded half up.
    const Wide numerator =
        magnitude(Wide(amount.tenThousandths())) * power(q->decimals + decimals) * 2;
    const Wide denominator = magnitude(q->digits) * power(4) * 2;
    // Numerator and denominator are both doubled, so adding half the denominator rounds half up
    // exactly. For quantity "3" and amount 1.00: (20000000 + 30000) / 60000 = 333.
    const Wide scaled = (numerator + denominator / 2) / denominator;
    QString text = digitsText(scaled);
    // Padding leaves at least one digit before the point: "333" becomes "0333", and so "0.333".
    while (text.size() <= decimals)
        text.prepend(u'0');
    QString fraction = text.right(decimals);
    // Trailing zeros go only beyond the second decimal: "2.500" becomes "2.50".
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return text.left(text.size() - decimals) + u'.' + fraction;
}

}  // namespace LinePrice
