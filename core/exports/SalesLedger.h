#pragma once

#include <QByteArray>
#include <QList>

struct IssuedDocument;

// The sales ledger of one month for the VAT return: a CSV file (UTF-8, comma separated, a header
// row in Bulgarian) with one row per invoice, debit note and credit note issued in the month,
// in the order of their dates and numbers, and a last row of totals. Proformas are no tax
// documents and stay out. Per row: the document type code (01 invoice, 02 debit note, 03 credit
// note), number, date, the customer's VAT number or else identification number, name, the
// currency, the tax base and VAT at 20 % and 9 % (and any other rate a document of the month
// uses), the zero-rated base (no VAT charged: zero rate, or taxed in another member state) and
// the exempt base (exempt, or outside the VAT system). A credit note lowers the sums: its
// amounts are negative whichever sign the page gave them. Amounts have a point and two
// decimals. The return has one currency: leva up to December 2025 and euro from 2026; a
// document in the other is converted at the fixed rate (LedgerEntry::converted).
// Throws AppError naming the document and the total when a total of a document is no amount.
QByteArray SalesLedgerCsv(const QList<IssuedDocument>& documents, int year, int month);
