#include "core/exports/LedgerEntry.h"

#include "core/exports/EInvoiceData.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"

#include <cstdlib>

namespace {

using F = DocumentField;

Amount total(const IssuedDocument& issued, Amount InvoiceTotals::*member, DocumentField field) {
    const InvoiceFacts& f = issued.document.facts;
    if (!f.unreadableTotal || f.unreadableField != field)
        return f.totals.*member;
    const QString name = field == F::NetHome   ? QStringLiteral("данъчна основа")
                         : field == F::VatHome ? QStringLiteral("ДДС")
                                               : QStringLiteral("сума за плащане");
    throw AppError(QStringLiteral("В документ № %1 полето \"%2\" е \"%3\", а не сума: "
                                  "дневникът не може да бъде съставен.")
                       .arg(issued.number, name, f.unreadableTotal->trimmed()));
}

// numerator / denominator in cents, halves away from zero.
Amount centsOf(__int128 numerator, __int128 denominator) {
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    const __int128 cents = (magnitude * 2 + denominator) / (denominator * 2);
    const __int128 units = (negative ? -cents : cents) * (Amount::kScale / 100);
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
    entry.currency =
        IsoCurrency(issued.homeCurrency.isEmpty() ? f.homeCurrency : issued.homeCurrency);
    entry.base = total(issued, &InvoiceTotals::netHome, F::NetHome);
    entry.vat = total(issued, &InvoiceTotals::vatHome, F::VatHome);
    entry.payable = total(issued, &InvoiceTotals::payableHome, F::PayableHome);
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
    const __int128 units = amount.tenThousandths();
    if (from == QStringLiteral("EUR") && to == QStringLiteral("BGN"))
        return centsOf(units * 195583, __int128(100000) * 100);
    if (from == QStringLiteral("BGN") && to == QStringLiteral("EUR"))
        return centsOf(units * 100000, __int128(195583) * 100);
    throw AppError(QStringLiteral("Сума във валута %1 не може да бъде преизчислена в %2: "
                                  "дневникът и справките знаят само лева и евро.")
                       .arg(from, to));
}

LedgerEntry LedgerEntry::in(const QString& to) const {
    LedgerEntry entry = *this;
    entry.base = converted(base, currency, to);
    entry.vat = converted(vat, currency, to);
    entry.payable = converted(payable, currency, to);
    entry.currency = to;
    return entry;
}
