#pragma once

#include <QString>
#include <optional>

// VAT identification numbers as an e-invoice carries them: two Latin letters naming the country
// and then what that country's form allows.
namespace VatIdentifier {

// The number as typed, without spaces, in capitals, with "BG" before a number that starts with a
// digit; nothing when it is not a well-formed VAT identification number ("-", "няма", "BG0", a
// Cyrillic letter in the prefix). Member states' numbers must have their own form; another
// country's prefix must be an ISO 3166-1 code, followed by two to thirteen letters or digits.
std::optional<QString> wellFormed(const QString& typed);

// The ISO 3166-1 country of a well-formed number: its prefix, except Greece's "EL", which is
// "GR".
QString country(const QString& wellFormedNumber);

}  // namespace VatIdentifier
