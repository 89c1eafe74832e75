#pragma once

#include <QByteArray>
#include <QString>

struct IssuedDocument;

// The e-invoice of an issued document: UBL 2.1, conformant to EN 16931. An invoice is an
// Invoice of type 380, a debit note 383, a proforma 325, a credit note a CreditNote of type 381
// citing the invoice it corrects. The amounts are the printed ones, the VAT of the category
// being the sum of the lines' VAT as the page shows it. Throws AppError, with the reason, for a
// document that no conformant e-invoice could carry.
QByteArray UblInvoiceXml(const IssuedDocument& issued);

// A recorded text as the e-invoice writes it: each character XML 1.0 cannot hold (a control
// character other than tab, line feed and carriage return, a lone surrogate, U+FFFE, U+FFFF)
// becomes a space; every other character stays as recorded.
QString XmlText(const QString& text);
