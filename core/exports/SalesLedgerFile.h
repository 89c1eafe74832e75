#pragma once

#include <QByteArray>
#include <QList>

struct IssuedDocument;

// "PRODAGBI.TXT": the sales ledger of one month and one own firm as the file the revenue
// agency's programs read with the VAT return. Fixed-width records of 424 characters in
// Windows-1251, each ended by CR LF: texts left-aligned and numbers right-aligned, padded with
// spaces; dates dd/mm/yyyy, the period yyyymm, amounts with a point and two decimals. One record
// per invoice (type 01), debit note (02) and credit note (03) of the month, in the order of
// their dates and numbers, numbered from 1 without gaps; proformas are no tax documents and
// stay out. A credit note's amounts are negative. Every amount is in the return's currency:
// leva up to December 2025, euro from 2026, a document in the other converted at the fixed
// rate.
//
// `firmRecNo` names the own firm; 0 takes the one firm whose documents the month holds.
// Throws AppError, writing nothing, when the month holds several firms and none is named, when
// a text cannot be written in Windows-1251 or is longer than its field (naming the document
// and the field: nothing is ever cut), when the own firm has no VAT number, when a document's
// rate has no column (20 % and 9 % have) or when a total is no amount.
QByteArray SalesLedgerTxt(const QList<IssuedDocument>& documents, int year, int month,
                          int firmRecNo = 0);
