#pragma once

#include <QString>

// The UN/ECE Recommendation 20 code of a measure as the page writes it ("бр.", "кг", "час").
// Case and a trailing point play no part; a measure the list does not know counts as "one"
// (C62), which every receiver understands.
QString UnitCode(const QString& measure);
