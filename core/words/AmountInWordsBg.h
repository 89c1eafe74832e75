#pragma once

#include "core/invoice/HomeCurrency.h"

#include <QString>

// The Bulgarian line of the amount in words: the whole units of `total` in words, the hundredths
// as a figure and the home currency's mark ("хиляда двеста и пет и  0.10 BGL"). A negative
// total reads "минус " and its absolute value. The line keeps the spacing printed documents have
// always had, double spaces and all, so it is not tidied here.
// Throws AppError when `total` is not a number or is 1000000000 or more.
QString AmountInWordsBg(const QString& total, const HomeCurrency& home = HomeCurrency::lev());
