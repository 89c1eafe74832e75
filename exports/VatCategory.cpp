/*
 * Sorts a line's VAT into a category from its rate text and its legal ground text. A rate of at
 * least one whole percent decides alone; at zero, the ground picks zero-rated, reverse charge, not
 * subject or exempt. code() turns the kind into its letter.
 */
#include "exports/VatCategory.h"

#include "invoice/Amount.h"

#include <QStringList>

namespace {

// The ground list's items whose supplies are taxed where the customer is registered, or by the
// customer as the last buyer of a triangular operation: the customer accounts for the VAT.
bool isReverseCharge(const QString& ground) {
    static const QStringList items{QStringLiteral("чл. 28с(Е)(3) 77/388/ЕЕС"),
                                   QStringLiteral("чл. 22, ал. 2"),
                                   QStringLiteral("чл. 23, ал. 1"),
                                   QStringLiteral("чл. 23, ал. 3"),
                                   QStringLiteral("чл. 23, ал. 4"),
                                   QStringLiteral("чл. 23, ал. 5"),
                                   QStringLiteral("чл. 24, ал. 1"),
                                   QStringLiteral("чл. 24, ал. 2"),
                                   QStringLiteral("чл. 24, ал. 3")};
    return items.contains(ground);
}

// Supplies of a person not registered under the law are outside the VAT system altogether.
bool isNotSubject(const QString& ground) {
    return ground == QStringLiteral("чл. 113, ал. 9");
}

// A ground of only dots, such as "...", counts as no ground at all, like an empty one.
bool isNoGround(const QString& ground) {
    const QString text = ground.trimmed();
    return text.isEmpty() || text.count(u'.') == text.size();
}

// Everything from the first '%' on is dropped before parsing, so "20%" gives 20. Unreadable or
// negative text gives 0, and any fraction is cut off by the integer division.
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
    }
    // Reached only for a kind value outside the listed ones.
    return QString();
}

VatCategory VatCategory::of(const QString& vatRateText, const QString& ground) {
    VatCategory category;
    const int percent = wholePercent(vatRateText);
    // The kind and reason stay as the category's defaults here; the ground is ignored whenever a
    // rate applies.
    if (percent > 0) {
        category.percent = percent;
        return category;
    }
    category.percent = 0;
    const QString text = ground.trimmed();
    // A zero rate with no ground is taken as zero-rated, with no reason text or code.
    if (isNoGround(text)) {
        category.kind = Kind::ZeroRated;
        return category;
    }
    category.reasonText = text;
    if (isReverseCharge(text)) {
        category.kind = Kind::ReverseCharge;
        category.reasonCode = QStringLiteral("VATEX-EU-AE");
    } else if (isNotSubject(text)) {
        category.kind = Kind::NotSubject;
        // Not subject carries no percent at all, rather than zero.
        category.percent.reset();
        category.reasonCode = QStringLiteral("VATEX-EU-O");
    } else {
        category.kind = Kind::Exempt;
    }
    return category;
}
