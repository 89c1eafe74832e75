/*
 * Converts between texts and doubles without the locale: parse splits a text with DecimalText and
 * reads it with from_chars, read throws AppError where parse gives nothing, and text writes a
 * finite double in plain decimal notation with at most fifteen significant digits and no trailing
 * zeros.
 */
#include "core/invoice/Number.h"

#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Number {

std::optional<double> parse(const QString& text) {
    DecimalText parts;
    if (!DecimalText::split(text, parts))
        return std::nullopt;
    // from_chars never looks at the locale, unlike strtod under a running application.
    const std::string plain =
        (parts.whole.isEmpty() ? QStringLiteral("0") : parts.whole).toStdString() + "." +
        parts.fraction.toStdString() + "0";
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Anything left unread means the text was not a plain number.
    if (end != plain.data() + plain.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small for a double is as good as zero; too large is no number the program can
        // compute with.
        const bool belowOne = std::all_of(parts.whole.begin(), parts.whole.end(),
                                          [](QChar c) { return c == u'0'; });
        if (!belowOne)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return parts.negative ? -value : value;
}

double read(const QString& text) {
    const std::optional<double> value = parse(text);
    if (!value)
        throw AppError::notANumber(text);
    return *value;
}

QString text(double value) {
    if (!std::isfinite(value))
        throw AppError(QStringLiteral("Невалиден резултат от изчислението"));
    // Fifteen significant digits in scientific form, then laid out in plain decimal notation.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (error != std::errc())
        throw AppError(QStringLiteral("Невалиден резултат от изчислението"));
    const std::string s(buffer, end);
    const bool negative = s[0] == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t e = s.find('e');
    // The digits are the one before the point followed by the fourteen after it, skipping the
    // point itself.
    std::string digits =
        s.substr(mantissaStart, 1) + s.substr(mantissaStart + 2, e - mantissaStart - 2);
    const int exponent = std::stoi(s.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // A zero result, negative zero included, is written as "0" with no sign.
    if (digits == "0")
        return QStringLiteral("0");

    std::string whole;
    std::string fraction;
    // Example: 0.0125 gives digits "125" and exponent -2, so pointAt is -1 and the text is "0." +
    // "0" + "125" = "0.0125"; 1500 gives "15" and pointAt 4, so two zeros are added to make
    // "1500".
    const int pointAt = exponent + 1;  // digits before the decimal point
    if (pointAt <= 0) {
        whole = "0";
        fraction = std::string(std::size_t(-pointAt), '0') + digits;
    } else if (std::size_t(pointAt) >= digits.size()) {
        whole = digits + std::string(std::size_t(pointAt) - digits.size(), '0');
    } else {
        whole = digits.substr(0, std::size_t(pointAt));
        fraction = digits.substr(std::size_t(pointAt));
    }
    std::string result = negative ? "-" : "";
    result += whole;
    if (!fraction.empty())
        result += "." + fraction;
    return QString::fromStdString(result);
}

}  // namespace Number
