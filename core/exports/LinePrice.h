#pragma once

#include "core/invoice/Amount.h"

#include <QString>
#include <optional>

// The unit price an e-invoice line carries so that quantity × price gives the line's amount, as
// the standard defines the line amount and the receivers check it within two cents.
namespace LinePrice {

// Whether `quantity` × `price` (plain decimal texts) is `amount` within one cent.
bool agrees(const QString& quantity, const QString& price, Amount amount);

// `amount` / `quantity`, rounded half up to as many decimals as keep quantity × price within
// half a cent of the amount (two at least), in the plain form with no trailing zeros past the
// second decimal; never negative. None for a quantity of zero or one that is no plain decimal.
std::optional<QString> fitting(const QString& quantity, Amount amount);

}  // namespace LinePrice
