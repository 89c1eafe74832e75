#pragma once

#include <QByteArray>

struct IssuedDocument;

// The e-invoice of an issued document: UBL 2.1, conformant to EN 16931. An invoice is an
// Invoice of type 380, a debit note 383, a proforma 325, a credit note a CreditNote of type 381
// citing the invoice it corrects. The amounts are the printed ones, the VAT of the category
// being the sum of the lines' VAT as the page shows it. Throws AppError, with the reason, for a
// document that no conformant e-invoice could carry.
QByteArray UblInvoiceXml(const IssuedDocument& issued);
