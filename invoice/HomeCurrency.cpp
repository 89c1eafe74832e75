/*
 * Builds the lev record once, on first call, and hands every caller that same instance.
 */
#include "invoice/HomeCurrency.h"

const HomeCurrency& HomeCurrency::lev() {
    static const HomeCurrency lev{QStringLiteral("BGL"), QStringLiteral("един"),
                                  QStringLiteral("два")};
    return lev;
}
