#include "core/invoice/HomeCurrency.h"

namespace {
// Leva for one euro, fixed when the lev joined the euro.
constexpr double kLevaPerEuro = 1.95583;
constexpr std::int64_t kLevaPerEuroFactor = 195583;
}  // namespace

const HomeCurrency& HomeCurrency::lev() {
    static const HomeCurrency lev{QStringLiteral("BGL"), QStringLiteral("един"),
                                  QStringLiteral("два"), QStringLiteral("EUR"),
                                  kLevaPerEuro,          0};
    return lev;
}

const HomeCurrency& HomeCurrency::euro() {
    // "евро" is neuter: "едно евро", "две евро".
    static const HomeCurrency euro{QStringLiteral("EUR"), QStringLiteral("едно"),
                                   QStringLiteral("две"), QStringLiteral("BGN"),
                                   1 / kLevaPerEuro,      kLevaPerEuroFactor};
    return euro;
}

const HomeCurrency& HomeCurrency::fromCode(const QString& code) {
    return code == euro().code ? euro() : lev();
}
