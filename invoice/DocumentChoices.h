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
// The grounds a firm cites since 2026, with the EN 16931 VAT category of each.
inline const QString kGroundServicesEu = QStringLiteral("чл. 21, ал. 2 ЗДДС");
inline const QString kGroundIntraCommunity = QStringLiteral("чл. 53, ал. 1 ЗДДС");
inline const QString kGroundExport = QStringLiteral("чл. 28 ЗДДС");
inline const QString kGroundDomesticReverseCharge = QStringLiteral("чл. 163а ЗДДС");
inline const QString kGroundTriangular = QStringLiteral("чл. 141 Директива 2006/112/ЕО");
inline const QString kGroundExemptHealth = QStringLiteral("чл. 39 ЗДДС");
inline const QString kGroundExemptEducation = QStringLiteral("чл. 41 ЗДДС");
inline const QString kGroundExemptLand = QStringLiteral("чл. 45 ЗДДС");
inline const QString kGroundExemptFinancial = QStringLiteral("чл. 46 ЗДДС");
inline const QString kGroundExemptInsurance = QStringLiteral("чл. 47 ЗДДС");

// The ground items, the dotted "no ground" first: the fourteen of the law of 2007, kept so that
// settings files naming them still work ("чл. 113, ал. 9" among them, still in force), then the
// grounds of 2026.
QStringList grounds();
// The legal texts of the grounds, one per line, as the "?" button shows them: those of 2026
// first, then, under a line that calls them the old law, those of 2007.
QString groundsMessage();
// The EN 16931 VAT category a ground stands for: "O" outside the scope of VAT, "AE" reverse
// charge, "K" intra-Community supply, "G" export, "E" exempt (any ground it does not list);
// empty for no ground.
QString groundCategory(const QString& ground);

}  // namespace DocumentChoices
