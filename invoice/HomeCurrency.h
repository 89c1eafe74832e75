#pragma once

#include <QString>

// The currency in which the document's own amounts are kept: the mark written after them and
// the words that count its units. Every place that names the home currency asks here.
struct HomeCurrency {
    QString code;     // "BGL": column captions, totals' marks, end of the Bulgarian words line
    QString unitOne;  // the word for one unit, agreeing with the currency's gender ("един")
    QString unitTwo;  // the word for two units ("два")

    static const HomeCurrency& lev();
};
