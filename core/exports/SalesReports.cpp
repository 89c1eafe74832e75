/*
 * Builds four yearly report tables for one own firm and writes any one of them as CSV. ofRecord
 * gathers the record's tax documents and the payment book's open dues as plain Document and Owed
 * values, then hands both lists to compute; a caller can also feed compute directly. compute walks
 * the documents once and adds each entry, converted into the year's return currency, to its month,
 * its customer and its rate. Hashes map each customer name and rate label to its position in a
 * list, so rows keep first-seen order until sorting. The dues then fill five age buckets, and csv
 * turns one named table into rows.
 */
#include "core/exports/SalesReports.h"

#include "core/exports/EInvoiceData.h"
#include "core/exports/CsvWriter.h"
#include "core/exports/RecordDocuments.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"

#include <QHash>
#include <algorithm>

namespace SalesReports {

namespace {

constexpr int kLargestCustomers = 10;

// The label is both the shown text and the key that groups rate rows, so categories with equal
// labels share one row: Standard with percent 20 gives "20 %".
QString rateName(const VatCategory& category) {
    using K = VatCategory::Kind;
    switch (category.kind) {
        case K::Standard:
            return QStringLiteral("%1 %").arg(category.percent.value_or(0));
        case K::Export:
            return QStringLiteral("0 % износ");
        case K::IntraCommunity:
            return QStringLiteral("0 % ВОД");
        case K::ZeroRated:
            return QStringLiteral("0 %");
        case K::ReverseCharge:
            return QStringLiteral("обратно начисляване");
        case K::Exempt:
            return QStringLiteral("освободени");
        case K::NotSubject:
            return QStringLiteral("извън обхвата");
    }
    // Reached only for a kind outside the listed ones; such entries group under an empty label.
    return QString();
}

// The order the rate table keeps: the rates charging VAT from the highest, then the rest.
int rateOrder(const VatCategory& category) {
    using K = VatCategory::Kind;
    // Standard 20 % gives 80 and 9 % gives 91, so the higher rate sorts first. The other kinds
    // follow at 100 plus their enum value, which keeps them in declaration order.
    if (category.kind == K::Standard)
        return 100 - category.percent.value_or(0);
    return 100 + int(category.kind);
}

// Bucket labels indexed by ageIndex's result, so their order must match its bounds.
const QStringList& ageNames() {
    static const QStringList names{QStringLiteral("ненастъпил падеж"), QStringLiteral("1–30 дни"),
                                   QStringLiteral("31–60 дни"), QStringLiteral("61–90 дни"),
                                   QStringLiteral("над 90 дни")};
    return names;
}

// Bounds are inclusive: 0 or less (not yet due) gives 0, 30 gives 1, 45 gives 2, 91 gives 4.
int ageIndex(int daysOverdue) {
    if (daysOverdue <= 0)
        return 0;
    if (daysOverdue <= 30)
        return 1;
    if (daysOverdue <= 60)
        return 2;
    if (daysOverdue <= 90)
        return 3;
    return 4;
}

// One CSV row through the program's one CSV writer: texts kept from running as a
// spreadsheet's formula and quoted where they need it, amounts and counts as numbers.
void csvRow(CsvWriter& csv, const QStringList& texts, const QStringList& numbers = {}) {
    // Text cells always come before number cells, so every table's text columns must lead. Header
    // rows pass texts only.
    for (const QString& text : texts)
        csv.text(text);
    for (const QString& number : numbers)
        csv.number(number);
    csv.endRow();
}

}  // namespace

Reports compute(const QList<Document>& documents, const QList<Owed>& owed, int year, int firm) {
    Reports r;
    r.year = year;
    r.firm = firm;
    r.currency = LedgerEntry::returnCurrency(year);
    // All twelve months exist up front, so a month with no documents still shows as zero and
    // month()-1 always indexes a row.
    for (int m = 1; m <= 12; ++m)
        r.months << MonthRow{m, {}, {}};

    QHash<QString, int> customerAt;
    QList<CustomerRow> customers;
    QHash<QString, int> rateAt;
    QList<std::pair<int, RateRow>> rates;
    for (const Document& d : documents) {
        // Filtering again here keeps compute correct when it is called directly with unfiltered
        // lists.
        if (d.firm != firm || d.issueDate.year() != year)
            continue;
        // Each document is converted before summing, so every total is in the year's return
        // currency.
        const LedgerEntry e = d.entry.in(r.currency);
        MonthRow& month = r.months[d.issueDate.month() - 1];
        month.net += e.base;
        month.vat += e.vat;

        // Collapsing whitespace makes " Acme  Ltd" and "Acme Ltd" count as one customer.
        const QString name = d.customer.simplified();
        auto c = customerAt.constFind(name);
        if (c == customerAt.constEnd()) {
            // The index is the list size taken before the append, so it points at the row appended
            // next.
            c = customerAt.insert(name, int(customers.size()));
            customers << CustomerRow{name, {}, {}, 0};
        }
        // The reference is taken after any append, because an append can move the list's elements.
        CustomerRow& customer = customers[*c];
        customer.net += e.base;
        customer.vat += e.vat;
        ++customer.documents;

        const QString rate = rateName(e.category);
        auto at = rateAt.constFind(rate);
        if (at == rateAt.constEnd()) {
            at = rateAt.insert(rate, int(rates.size()));
            // The pair keeps the sort key beside the row until the stable sort below.
            rates.append(std::pair<int, RateRow>(rateOrder(e.category), RateRow{rate, {}, {}}));
        }
        rates[*at].second.net += e.base;
        rates[*at].second.vat += e.vat;
    }

    // The largest first; equal sales by name, so the table is the same at every run.
    std::sort(customers.begin(), customers.end(), [](const CustomerRow& a, const CustomerRow& b) {
        return a.net != b.net ? a.net > b.net : a.customer < b.customer;
    });
    // Only more than ten customers makes a rest row. With 13, positions 10 to 12 are summed into
    // it, leaving 11 rows.
    if (customers.size() > kLargestCustomers) {
        CustomerRow rest{QStringLiteral("Останалите"), {}, {}, 0};
        for (qsizetype i = kLargestCustomers; i < customers.size(); ++i) {
            rest.net += customers[i].net;
            rest.vat += customers[i].vat;
            rest.documents += customers[i].documents;
        }
        // Truncate only after the tail has been summed into the rest row.
        customers.resize(kLargestCustomers);
        customers << rest;
    }
    r.customers = customers;

    // Rows with equal keys keep the order in which they were first met.
    std::stable_sort(rates.begin(), rates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& rate : rates)
        r.rates << rate.second;

    // The five buckets exist even when nothing is owed, so the table always has five rows.
    for (const QString& name : ageNames())
        r.ages << AgeRow{name, {}, 0};
    for (const Owed& o : owed) {
        // Paid-off or overpaid invoices are skipped. The year is taken from the issue date, not
        // from the due date.
        if (o.firm != firm || o.issueDate.year() != year || o.due <= Amount())
            continue;
        AgeRow& age = r.ages[ageIndex(o.daysOverdue)];
        // Each due is converted from its own currency before it is added.
        age.due += LedgerEntry::converted(o.due, o.currency, r.currency);
        ++age.invoices;
    }
    return r;
}

Reports ofRecord(const QString& startFolder, int year, int firm, const QDate& today) {
    QList<Document> documents;
    for (const IssuedDocument& issued : RecordedDocuments(startFolder)) {
        // Proformas and other firms' or years' documents are dropped before any Document is built.
        if (!LedgerEntry::isTaxDocument(issued) || issued.firmRecNo != firm ||
            issued.issueDate.year() != year)
            continue;
        documents << Document{issued.firmRecNo, issued.issueDate, issued.document.facts.buyer.name,
                              LedgerEntry::of(issued)};
    }
    QList<Owed> owed;
    DocumentRecord record(RecordFolder(startFolder));
    for (const PaymentBook::Owed& o : PaymentBook(record).owed(today))
        owed << Owed{o.firm, o.issueDate, IsoCurrency(o.currency), o.due.due, o.due.daysOverdue};
    return compute(documents, owed, year, firm);
}

QStringList tableNames() {
    return {QStringLiteral("months"), QStringLiteral("customers"), QStringLiteral("rates"),
            QStringLiteral("ages")};
}

QByteArray csv(const Reports& r, const QString& table) {
    CsvWriter lines({QStringLiteral("\r\n"), true});
    const QString cur = r.currency;
    if (table == QLatin1String("months")) {
        csvRow(lines, {QStringLiteral("Месец"), QStringLiteral("Данъчна основа (%1)").arg(cur),
                          QStringLiteral("ДДС (%1)").arg(cur)});
        for (const MonthRow& m : r.months)
            csvRow(lines, {QStringLiteral("%1-%2").arg(r.year).arg(m.month, 2, 10, QChar(u'0'))},
                             {m.net.textCents(), m.vat.textCents()});
    } else if (table == QLatin1String("customers")) {
        csvRow(lines, {QStringLiteral("Клиент"), QStringLiteral("Документи"),
                          QStringLiteral("Данъчна основа (%1)").arg(cur),
                          QStringLiteral("ДДС (%1)").arg(cur)});
        for (const CustomerRow& c : r.customers)
            csvRow(lines, {c.customer},
                             {QString::number(c.documents), c.net.textCents(), c.vat.textCents()});
    } else if (table == QLatin1String("rates")) {
        csvRow(lines, {QStringLiteral("Ставка"), QStringLiteral("Данъчна основа (%1)").arg(cur),
                          QStringLiteral("ДДС (%1)").arg(cur)});
        for (const RateRow& rate : r.rates)
            csvRow(lines, {rate.rate}, {rate.net.textCents(), rate.vat.textCents()});
    } else if (table == QLatin1String("ages")) {
        csvRow(lines, {QStringLiteral("Просрочие"), QStringLiteral("Фактури"),
                          QStringLiteral("Дължимо (%1)").arg(cur)});
        for (const AgeRow& a : r.ages)
            csvRow(lines, {a.age}, {QString::number(a.invoices), a.due.textCents()});
    } else {
        // An unknown name returns an empty array before any header is written.
        return {};
    }
    return lines.bytes();
}

}  // namespace SalesReports
