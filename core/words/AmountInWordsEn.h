#pragma once

#include <QString>

// The English line of the amount in words: the whole units of `total` in words, the cents as a
// figure and `currencyCode` ("one thousand two hundred and five and  0.10 EUR"). A zero whole
// part reads "zero"; a negative total reads "minus " and its absolute value. The line keeps the
// spacing printed documents have always had, double spaces and all, so it is not tidied here.
// Throws AppError when `total` is not a number or is 1000000000 or more.
QString AmountInWordsEn(const QString& total, const QString& currencyCode);
