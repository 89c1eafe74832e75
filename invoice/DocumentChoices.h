#pragma once

#include <QString>
#include <QStringList>

// The items of the three document choice lists and the texts of the VAT-exemption grounds.
namespace DocumentChoices {

inline const QString kInvoice = QStringLiteral("ФАКТУРА / INVOICE");
inline const QString kProforma = QStringLiteral("ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
// The VAT rate a new start folder offers.
inline const QString kDefaultVatRate = QStringLiteral("20%");
inline const QString kCreditNote = QStringLiteral("Кредитно известие / Credit note");
inline const QString kDebitNote = QStringLiteral("Дебитно известие / Debit note");
// The dotted line that stands for "no ground", the same that marks an empty field on the page.
extern const QString kNoGround;

QStringList documentTypes();
QStringList noteTypes();
// The fourteen ground items, the dotted "no ground" first.
QStringList grounds();
// The full legal texts of the grounds, one per line, as the "?" button shows them.
QString groundsMessage();

}  // namespace DocumentChoices
