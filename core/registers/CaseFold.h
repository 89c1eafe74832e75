#pragma once

#include <QString>

// Letter case folded for comparisons without regard to case: Unicode's simple case folding, as
// QString::toCaseFolded() gives it, with a quick path for Latin and Cyrillic letters, which is
// what the registers hold (searching folds every value of a field).
QString CaseFold(const QString& text);
