#pragma once

#include "core/exports/VatCategory.h"
#include "core/invoice/Amount.h"

#include <QString>

struct IssuedDocument;

// What a tax document brings to the ledgers and the reports: its tax base, VAT and amount
// payable in its home currency, signed as the VAT return counts them (a credit note lowers the
// sums whichever sign its page gave them), the currency and the VAT category.
struct LedgerEntry {
    Amount base;
    Amount vat;
    Amount payable;
    QString currency;  // ISO 4217: "BGN", "EUR"
    VatCategory category;

    // Throws AppError naming the document and the total when a total of it is no amount: a
    // ledger never stands in a figure for one it cannot read.
    static LedgerEntry of(const IssuedDocument& issued);

    // Whether the document is a tax document at all: proformas are not.
    static bool isTaxDocument(const IssuedDocument& issued);

    // The currency a VAT return of the year is made in: leva up to 2025, euro from 2026.
    static QString returnCurrency(int year);

    // An amount of `from` in `to` at the lev's fixed rate to the euro (1.95583), rounded to the
    // cent, halves away from zero; unchanged when the currencies are the same. Throws AppError
    // for any other pair.
    static Amount converted(Amount amount, const QString& from, const QString& to);

    // This entry with its amounts in `to`, each amount converted on its own.
    LedgerEntry in(const QString& to) const;
};
