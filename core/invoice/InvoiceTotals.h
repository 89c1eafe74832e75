#pragma once

#include "core/invoice/Amount.h"

#include <QString>

// The six totals of a document: the tax base, the VAT and the amount payable, in the home and
// in the foreign currency.
struct InvoiceTotals {
    Amount netHome, vatHome, payableHome, netForeign, vatForeign, payableForeign;
    // Whether an article has been computed into them since the table was cleared.
    bool computed = false;

    // A total as the screens and the page write it: to the cent, or a bare "0" while no
    // article has been computed.
    QString text(Amount total) const { return computed ? total.textCents() : QStringLiteral("0"); }

    friend bool operator==(const InvoiceTotals&, const InvoiceTotals&) = default;
};
