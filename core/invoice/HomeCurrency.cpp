#include "core/invoice/HomeCurrency.h"

namespace {
// Leva for one euro, fixed when the lev joined the euro.
constexpr std::int64_t kLevaPerEuroFactor = 195583;
// Euro for one lev, for showing only: the euro's amounts convert by the fixed factor.
const char kEuroPerLev[] = "0.5112918811962185";
}  // namespace

const HomeCurrency& HomeCurrency::lev() {
    static const HomeCurrency lev{QStringLiteral("BGL"),
                                  QStringLiteral("един"),
                                  QStringLiteral("два"),
                                  QStringLiteral("EUR"),
                                  Decimal::fromDigits(kLevaPerEuroFactor, kFixedFactorDecimals),
                                  0};
    return lev;
}

const HomeCurrency& HomeCurrency::euro() {
    // "евро" is neuter: "едно евро", "две евро".
    static const HomeCurrency euro{QStringLiteral("EUR"),
                                   QStringLiteral("едно"),
                                   QStringLiteral("две"),
                                   QStringLiteral("BGN"),
                                   Decimal::read(QString::fromLatin1(kEuroPerLev)),
                                   kLevaPerEuroFactor};
    return euro;
}

const HomeCurrency& HomeCurrency::fromCode(const QString& code) {
    return code == euro().code ? euro() : lev();
}
