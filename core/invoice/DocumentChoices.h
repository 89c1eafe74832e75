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
// The grounds a firm cites since 2026, as the list offers them.
inline const QString kGroundServicesEu = QStringLiteral("чл. 21, ал. 2 от ЗДДС");
inline const QString kGroundIntraCommunity = QStringLiteral("чл. 53, ал. 1 от ЗДДС");
inline const QString kGroundExport = QStringLiteral("чл. 28 от ЗДДС");
inline const QString kGroundDomesticReverseCharge = QStringLiteral("чл. 163а, ал. 2 от ЗДДС");
inline const QString kGroundTriangular = QStringLiteral("чл. 141 от Директива 2006/112/ЕО");
inline const QString kGroundExemptHealth = QStringLiteral("чл. 39 от ЗДДС");
inline const QString kGroundExemptEducation = QStringLiteral("чл. 41 от ЗДДС");
inline const QString kGroundExemptLand = QStringLiteral("чл. 45 от ЗДДС");
inline const QString kGroundExemptFinancial = QStringLiteral("чл. 46 от ЗДДС");
inline const QString kGroundExemptInsurance = QStringLiteral("чл. 47 от ЗДДС");

// The ground items: the dotted "no ground" first, then the citations of the table of grounds
// (VatGrounds), those of the law of 2007 at their old places.
QStringList grounds();
// The legal texts of the grounds, one per line, as the "?" button shows them: those in force
// first, then, under a line that calls them the old law, those of 2007.
QString groundsMessage();

}  // namespace DocumentChoices
