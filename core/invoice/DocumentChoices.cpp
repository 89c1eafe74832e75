/*
 * Builds the choice lists for document type, note type and VAT ground, and the message listing the
 * grounds' legal texts, from the table in VatGrounds::all.
 */
#include "core/invoice/DocumentChoices.h"

#include "core/invoice/VatGrounds.h"

namespace DocumentChoices {

const QString kNoGround = QString(76, u'.');

QStringList documentTypes() {
    return {kInvoice, kProforma};
}

QStringList noteTypes() {
    return {QString(), kCreditNote, kDebitNote};
}

QStringList grounds() {
    // kNoGround comes first, followed by every ground's citation in table order.
    QStringList items{kNoGround};
    for (const VatGroundEntry& ground : VatGrounds::all())
        items << ground.citation;
    return items;
}

QString groundsMessage() {
    QStringList inForce{QStringLiteral("Основания за документи от 2026 г.:")};
    QStringList old{
        QStringLiteral("Основания по закона от 2007 г. (стара уредба, за документи по нея):")};
    for (const VatGroundEntry& ground : VatGrounds::all())
        if (!ground.legalText.isEmpty())
            (ground.oldLaw ? old : inForce) << ground.legalText;
    return (inForce + old).join(u'\n');
}

}  // namespace DocumentChoices
