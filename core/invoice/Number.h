#pragma once

#include <QString>
#include <optional>

// The double-precision numbers of products and currency conversions, with their text form.
namespace Number {

// Reads a decimal text (optional spaces around, an optional sign, digits with at most one ".").
std::optional<double> parse(const QString& text);
// As parse(), but throws the conversion error.
double read(const QString& text);

// Plain decimal notation with at most 15 significant digits, trailing zeros and a trailing
// point removed: "6.31445585761544", "3.015", "-20". Never an exponent.
QString text(double value);

}  // namespace Number
