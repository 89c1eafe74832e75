/*
 * Writes the month's sales ledger as CSV. Tax documents dated in the given month are converted to
 * the return's currency by LedgerEntry. rowOf places each document's amounts by its VAT category,
 * and the rows are sorted by date, then number. The header has a base and VAT pair for every rate
 * seen, in descending order, then four fixed base columns. A totals row per currency follows the
 * data rows, built by summing each row's Sums.
 */
#include "core/exports/SalesLedger.h"

#include "core/exports/CsvWriter.h"
#include "core/exports/EInvoiceData.h"
#include "core/exports/LedgerEntry.h"
#include "core/exports/VatCategory.h"
#include "core/record/IssuedDocument.h"

#include <QMap>
#include <algorithm>
#include <set>

namespace {

// The sums of one row, or of a totals row.
struct Sums {
    // Keyed by VAT percent; base and vat share the same keys for a Standard row.
    QMap<int, Amount> base;  // by percent
    QMap<int, Amount> vat;
    Amount exportBase;      // 0 % by the third chapter of the VAT act: goods leaving the EU
    Amount intraCommunity;  // 0 %: intra-Community supplies of goods
    // Both ZeroRated and ReverseCharge bases land here.
    Amount zeroRated;       // any other base without VAT by a ground
    Amount exempt;

    // Adds key by key, creating keys only the other side has: {20: 100} plus {9: 50} gives {20:
    // 100, 9: 50}.
    void add(const Sums& other) {
        for (auto it = other.base.begin(); it != other.base.end(); ++it)
            base[it.key()] += it.value();
        for (auto it = other.vat.begin(); it != other.vat.end(); ++it)
            vat[it.key()] += it.value();
        exportBase += other.exportBase;
        intraCommunity += other.intraCommunity;
        zeroRated += other.zeroRated;
        exempt += other.exempt;
    }
};

struct Row {
    // Points into the caller's list, which outlives every Row built in SalesLedgerCsv.
    const IssuedDocument* document;
    QString currency;
    Sums sums;
};

QString typeCode(IssuedDocument::Kind kind) {
    switch (kind) {
        case IssuedDocument::Kind::DebitNote:
            return QStringLiteral("02");
        case IssuedDocument::Kind::CreditNote:
            return QStringLiteral("03");
        default:
            return QStringLiteral("01");
    }
}

// Uses the VAT number with its prefix when the buyer has one, and otherwise the buyer's id.
QString customerNumber(const InvoiceParty& buyer) {
    if (!buyer.vatNumber.isEmpty())
        return VatNumberWithPrefix(buyer.vatNumber);
    return buyer.id;
}

// The row of a document, its amounts in the return's currency.
Row rowOf(const IssuedDocument& issued, const QString& currency) {
    // The amounts are converted before any column is filled. row.currency is the return currency
    // passed in, not the document's own currency.
    const LedgerEntry entry = LedgerEntry::of(issued).in(currency);
    Row row{&issued, currency, {}};
    const Amount base = entry.base;
    const Amount vat = entry.vat;
    const VatCategory& category = entry.category;
    using K = VatCategory::Kind;
    // A Standard category fills the base and VAT of its percent. Every other kind fills a single
    // base field and carries no VAT.
    switch (category.kind) {
        case K::Standard:
            row.sums.base[*category.percent] = base;
            row.sums.vat[*category.percent] = vat;
            break;
        case K::Export:
            row.sums.exportBase = base;
            break;
        case K::IntraCommunity:
            row.sums.intraCommunity = base;
            break;
        case K::ZeroRated:
        case K::ReverseCharge:
            row.sums.zeroRated = base;
            break;
        case K::Exempt:
        case K::NotSubject:
            row.sums.exempt = base;
            break;
    }
    return row;
}

}  // namespace

QByteArray SalesLedgerCsv(const QList<IssuedDocument>& documents, int year, int month) {
    const QString currency = LedgerEntry::returnCurrency(year);
    QList<Row> rows;
    // Starting with 20 and 9 keeps those columns even in a month without them. std::greater orders
    // the columns descending, so a 7 % document gives columns 20, 9, 7.
    std::set<int, std::greater<int>> rates{20, 9};
    for (const IssuedDocument& issued : documents) {
        if (!LedgerEntry::isTaxDocument(issued))
            continue;
        // Documents of other months are dropped here, even when the caller passed the whole
        // record.
        if (issued.issueDate.year() != year || issued.issueDate.month() != month)
            continue;
        rows << rowOf(issued, currency);
        // Every rate used by any row's base gets its own pair of columns.
        for (auto it = rows.last().sums.base.begin(); it != rows.last().sums.base.end(); ++it)
            rates.insert(it.key());
    }
    // The sort is stable, so documents with the same date and number keep the order of the input.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.document->issueDate != b.document->issueDate)
            return a.document->issueDate < b.document->issueDate;
        return a.document->number < b.document->number;
    });

    QStringList header{
        QStringLiteral("Вид на документа"),  QStringLiteral("Номер на документа"),
        QStringLiteral("Дата на документа"), QStringLiteral("ИН по ЗДДС или ЕИК на получателя"),
        QStringLiteral("Име на получателя"), QStringLiteral("Валута")};
    for (int rate : rates)
        header << QStringLiteral("Данъчна основа %1%").arg(rate)
               << QStringLiteral("ДДС %1%").arg(rate);
    // The ledger of the law keeps exports and intra-Community supplies in columns of their own.
    header << QStringLiteral("Данъчна основа 0% по глава трета от ЗДДС (износ)")
           << QStringLiteral("Данъчна основа 0% на ВОД на стоки")
           << QStringLiteral("Данъчна основа 0% и без ДДС по основание")
           << QStringLiteral("Освободени доставки и доставки извън обхвата на ДДС");

    // Data and totals rows write the rate pairs in the header's order. A rate a row lacks is
    // written as a default Amount.
    const auto amounts = [&](CsvWriter& csv, const Sums& sums) {
        for (int rate : rates)
            csv.number(sums.base.value(rate).textCents()).number(sums.vat.value(rate).textCents());
        csv.number(sums.exportBase.textCents())
            .number(sums.intraCommunity.textCents())
            .number(sums.zeroRated.textCents())
            .number(sums.exempt.textCents());
        csv.endRow();
    };

    CsvWriter csv({QStringLiteral("\r\n"), true});
    csv.textRow(header);
    QMap<QString, Sums> totals;
    for (const Row& row : rows) {
        const IssuedDocument& issued = *row.document;
        const InvoiceParty& buyer = issued.document.facts.buyer;
        for (const QString& cell : {typeCode(issued.kind), issued.number,
                                    issued.issueDate.toString(QStringLiteral("dd.MM.yyyy")),
                                    customerNumber(buyer), buyer.name, row.currency})
            csv.text(cell);
        amounts(csv, row.sums);
        totals[row.currency].add(row.sums);
    }
    // A month with no rows still gets one totals row, in the return's currency.
    if (totals.isEmpty())
        totals[currency];
    for (auto it = totals.begin(); it != totals.end(); ++it) {
        csv.text(QStringLiteral("Общо")).text({}).text({}).text({}).text({});
        // The currency cell is blank only for that empty-month totals row.
        csv.text(totals.size() > 1 || !rows.isEmpty() ? it.key() : QString());
        amounts(csv, it.value());
    }
    return csv.bytes();
}
