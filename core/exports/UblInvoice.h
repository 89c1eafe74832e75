#pragma once

#include "core/exports/EInvoiceData.h"

#include <QByteArray>
#include <QString>

// The e-invoice of an issued document: UBL 2.1, conformant to EN 16931. An invoice is an
// Invoice of type 380, a debit note 383, a proforma 325, a credit note a CreditNote of type 381
// citing the invoice it corrects. The amounts are the printed ones, the VAT of the category
// being the sum of the lines' VAT as the page shows it. A Peppol invoice (BIS Billing 3.0) adds
// its identifiers and both parties' electronic addresses. Throws AppError, with the reason, for
// a document that no conformant e-invoice, or no Peppol invoice, could carry.
QByteArray UblInvoiceXml(const IssuedDocument& issued,
                         EInvoiceData::Profile profile = EInvoiceData::Profile::En16931);

// A recorded text as the e-invoice writes it: each character XML 1.0 cannot hold (a control
// character other than tab, line feed and carriage return, a lone surrogate, U+FFFE, U+FFFF)
// becomes a space; every other character stays as recorded.
QString XmlText(const QString& text);
