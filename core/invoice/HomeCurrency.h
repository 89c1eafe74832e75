#pragma once

#include "core/invoice/Decimal.h"

#include <QString>
#include <cstdint>

// The currency in which the document's own amounts are kept: the mark written after them, the
// words that count its units, and the foreign currency a document starts with. Every place that
// names the home currency asks here.
struct HomeCurrency {
    QString code;     // "BGL" or "EUR": column captions, totals' marks, the Bulgarian words line
    QString unitOne;  // the word for one unit, agreeing with the currency's gender ("един")
    QString unitTwo;  // the word for two units ("два")

    // The foreign currency of a new document and its rate, in home units for one foreign unit.
    QString defaultForeignCode;
    Decimal defaultRate;
    // When the default foreign currency is bound to the home currency by a fixed conversion
    // rate, foreign amounts are the home amount times this factor (in units of 10^-5), exactly,
    // as the law converts euro into leva; 0 where amounts are divided by the rate as usual.
    std::int64_t fixedFactor;

    static const HomeCurrency& lev();
    static const HomeCurrency& euro();
    // The home currency of a code; anything but "EUR" is the lev.
    static const HomeCurrency& fromCode(const QString& code);
    static constexpr int kFixedFactorDecimals = 5;
};
