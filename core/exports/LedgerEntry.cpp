/*
 * Turns an issued document's typed home-currency totals into a ledger entry, and converts entries
 * between leva and euro. of reads each total through total(), which throws only for the one total
 * the page left unreadable. It gives a credit note negative sums and takes the VAT category from
 * the typed invoice. converted and in work in 128-bit integers and round each result to the cent
 * through centsOf.
 */
#include "core/exports/LedgerEntry.h"

#include "core/exports/EInvoiceData.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"

#include <limits>

namespace {

using F = DocumentField;

Amount total(const IssuedDocument& issued, Amount InvoiceTotals::*member, DocumentField field) {
    const InvoiceFacts& f = issued.document.facts;
    // Only the field recorded as unreadable throws, so each call checks its own field and the
    // other totals of such a document still read normally.
    if (!f.unreadableTotal || f.unreadableField != field)
        return f.totals.*member;
    const QString name = field == F::NetHome   ? QStringLiteral("данъчна основа")
                         : field == F::VatHome ? QStringLiteral("ДДС")
                                               : QStringLiteral("сума за плащане");
    throw AppError(QStringLiteral("В документ № %1 полето \"%2\" е \"%3\", а не сума: "
                                  "дневникът не може да бъде съставен.")
                       .arg(issued.number, name, f.unreadableTotal->trimmed()));
}

// Wide enough for an amount times the rate's digits, whatever the amount.
__extension__ typedef __int128 Wide;

// numerator / denominator in cents, halves away from zero.
Amount centsOf(Wide numerator, Wide denominator) {
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    // (2m + d) / 2d is m / d rounded half up. The sign is put back afterwards, so halves go away
    // from zero: m = 5, d = 2 gives (10 + 2) / 4 = 3 cents.
    const Wide cents = (magnitude * 2 + denominator) / (denominator * 2);
    // Cents back to ten-thousandths, kScale / 100 of them per cent. A result that does not fit in
    // 64 bits is refused rather than truncated.
    const Wide units = (negative ? -cents : cents) * (Amount::kScale / 100);
    if (units > std::numeric_limits<std::int64_t>::max() ||
        units < std::numeric_limits<std::int64_t>::min())
        throw AppError(QStringLiteral("Сумата е твърде голяма, за да бъде преизчислена."));
    return Amount::fromTenThousandths(std::int64_t(units));
}

}  // namespace

bool LedgerEntry::isTaxDocument(const IssuedDocument& issued) {
    return issued.kind != IssuedDocument::Kind::Proforma &&
           issued.series != IssuedDocument::Series::Proforma;
}

LedgerEntry LedgerEntry::of(const IssuedDocument& issued) {
    const InvoiceFacts& f = issued.document.facts;
    LedgerEntry entry;
    // The currency stored with the issued document wins over the one typed on the page.
    entry.currency =
        IsoCurrency(issued.homeCurrency.isEmpty() ? f.homeCurrency : issued.homeCurrency);
    entry.base = total(issued, &InvoiceTotals::netHome, F::NetHome);
    entry.vat = total(issued, &InvoiceTotals::vatHome, F::VatHome);
    entry.payable = total(issued, &InvoiceTotals::payableHome, F::PayableHome);
    // Only a credit note with a positive payable flips, so one typed with negative sums keeps
    // them. All three totals flip together.
    if (issued.kind == IssuedDocument::Kind::CreditNote && entry.payable > Amount()) {
        entry.base = Amount() - entry.base;
        entry.vat = Amount() - entry.vat;
        entry.payable = Amount() - entry.payable;
    }
    entry.category = VatCategoryOf(f);
    return entry;
}

QString LedgerEntry::returnCurrency(int year) {
    return year <= 2025 ? QStringLiteral("BGN") : QStringLiteral("EUR");
}

Amount LedgerEntry::converted(Amount amount, const QString& from, const QString& to) {
    if (from == to)
        return amount;
    // 1 EUR = 1.95583 BGN; an amount is held in ten-thousandths, a cent is a hundred of them.
    const Wide units = amount.tenThousandths();
    // 1.00 EUR is 10000 units: 10000 × 195583 / 10^7 = 195.583 cents, rounded to 196, so 1.96 BGN.
    if (from == QStringLiteral("EUR") && to == QStringLiteral("BGN"))
        return centsOf(units * 195583, Wide(100000) * 100);
    // 1.96 BGN is 19600 units: 19600 × 100000 / 19558300 ≈ 100.2 cents, so 1.00 EUR.
    if (from == QStringLiteral("BGN") && to == QStringLiteral("EUR"))
        return centsOf(units * 100000, Wide(195583) * 100);
    // Any other pair throws, an empty currency on either side included.
    throw AppError(QStringLiteral("Сума във валута %1 не може да бъде преизчислена в %2: "
                                  "дневникът и справките знаят само лева и евро.")
                       .arg(from, to));
}

LedgerEntry LedgerEntry::in(const QString& to) const {
    LedgerEntry entry = *this;
    // Each total is rounded on its own, so the converted base plus VAT may differ by a cent from
    // the converted payable.
    entry.base = converted(base, currency, to);
    entry.vat = converted(vat, currency, to);
    entry.payable = converted(payable, currency, to);
    entry.currency = to;
    return entry;
}
