#pragma once

#include <QString>

// Rounds an amount text to two decimals by its digits: the third decimal decides, later digits
// play no part, and halves go away from zero ("2.4751" -> "2.48", "-1.235" -> "-1.24").
// Texts with fewer decimals are completed ("5" -> "5.00", "12.3" -> "12.30"); "12." stays.
// Spaces around the text are dropped.
QString RoundToCents(const QString& text);
