/*
 * Classes a document's VAT from its rate text and its printed ground. wholePercent reads the rate.
 * A positive rate keeps the default Standard kind. At zero, VatGround::named and VatGrounds::find
 * supply the kind, the reason text, the exemption code and the buyer-VAT flag. code() turns the
 * kind into its letter.
 */
#include "core/exports/VatCategory.h"

#include "core/document/VatGround.h"
#include "core/invoice/Amount.h"
#include "core/invoice/VatGrounds.h"

#include <QStringList>

namespace {

// Anything from the "%" on is dropped and the rest is read by Amount::parse, which trims it. The
// fraction is cut off: "7.5" gives 7 and "0.5" gives 0. An unreadable or negative rate gives 0,
// which sends the document to the ground branch.
int wholePercent(const QString& rateText) {
    QString text = rateText.trimmed();
    const qsizetype percentSign = text.indexOf(u'%');
    if (percentSign >= 0)
        text = text.left(percentSign);
    const std::optional<Amount> rate = Amount::parse(text);
    if (!rate || rate->isNegative())
        return 0;
    return int(rate->tenThousandths() / Amount::kScale);
}

}  // namespace

QString VatCategory::code() const {
    switch (kind) {
        case Kind::Standard:
            return QStringLiteral("S");
        case Kind::ZeroRated:
            return QStringLiteral("Z");
        case Kind::Exempt:
            return QStringLiteral("E");
        case Kind::ReverseCharge:
            return QStringLiteral("AE");
        case Kind::NotSubject:
            return QStringLiteral("O");
        case Kind::IntraCommunity:
            return QStringLiteral("K");
        case Kind::Export:
            return QStringLiteral("G");
    }
    // Reached only for a value outside the listed kinds; it returns an empty code.
    return QString();
}

VatCategory VatCategory::of(const QString& vatRateText, const QString& ground) {
    VatCategory category;
    const int percent = wholePercent(vatRateText);
    // Any positive rate keeps Kind::Standard and ignores the ground entirely.
    if (percent > 0) {
        category.percent = percent;
        return category;
    }
    category.percent = 0;
    const VatGround named = VatGround::named(ground);
    // No ground at all means zero-rated, with no reason text or code.
    if (named.isNone()) {
        category.kind = Kind::ZeroRated;
        return category;
    }
    category.reasonText = named.legalText;
    const VatGroundEntry* known = VatGrounds::find(named.legalText);
    // The flag is set only when the table holds this legal text and its entry asks for the buyer's
    // VAT number.
    category.buyerVatNumberRequired = known && known->buyerVatNumberRequired;
    const QString& code = named.category;
    if (code == QStringLiteral("AE")) {
        category.kind = Kind::ReverseCharge;
        category.reasonCode = QStringLiteral("VATEX-EU-AE");
    } else if (code == QStringLiteral("O")) {
        category.kind = Kind::NotSubject;
        // "Not subject" carries no percent at all, unlike the other zero-rate kinds, which keep 0.
        category.percent.reset();
        category.reasonCode = QStringLiteral("VATEX-EU-O");
    } else if (code == QStringLiteral("K")) {
        category.kind = Kind::IntraCommunity;
        category.reasonCode = QStringLiteral("VATEX-EU-IC");
    } else if (code == QStringLiteral("G")) {
        category.kind = Kind::Export;
        category.reasonCode = QStringLiteral("VATEX-EU-G");
    } else {
        category.kind = Kind::Exempt;
        category.groundUnknown = named.isUnknown();
    }
    return category;
}
