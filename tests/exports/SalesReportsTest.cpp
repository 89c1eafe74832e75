#include "ExampleDocuments.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/SalesReports.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QRandomGenerator>

namespace {

using Request = ExampleDocuments::Request;

// A generated year of one firm: invoices, credit and debit notes at 20 %, 9 % and exempt, to
// three customers, on dates spread over the year, with a proforma and a document of the next
// year beside them; the reports must come to the sums of the record's own typed figures.
TEST(SalesReports, FiguresAreTheSumsOfTheRecordsTypedFigures) {
    ExampleDocuments maker;
    QRandomGenerator random(43);
    for (int i = 0; i < 24; ++i) {
        Request r;
        r.date = QDate(2026, 1 + int(random.bounded(12)), 1 + int(random.bounded(28)))
                     .toString("dd.MM.yyyy");
        r.customer = 1 + int(random.bounded(3));
        const int kind = int(random.bounded(6));
        r.vatRate = kind == 4 ? "9" : kind == 5 ? "0" : "20";
        if (kind == 5)
            r.ground = "чл. 50, т. 1";
        if (kind == 2)
            r.noteType = ExampleDocuments::kCreditNote;
        if (kind == 3)
            r.noteType = ExampleDocuments::kDebitNote;
        r.articles = {{"Стока", "бр.", QString::number(1 + random.bounded(5)),
                       QString::number(1 + random.bounded(99999)) + ".0" +
                           QString::number(random.bounded(10))}};
        maker.make(r);
    }
    Request proforma;
    proforma.date = "05.05.2026";
    proforma.proforma = true;
    proforma.articles = {{"Стока", "бр.", "1", "1000"}};
    maker.make(proforma);
    Request later = proforma;
    later.proforma = false;
    later.date = "05.01.2027";
    maker.make(later);

    const QDate today(2026, 12, 31);
    const SalesReports::Reports reports =
        SalesReports::ofRecord(maker.folder().path(), 2026, 1, today);

    // The same sums worked out here straight from the typed totals.
    Amount net[12], vat[12], byRate[3], owed[5];
    QMap<QString, Amount> byCustomer;
    for (const IssuedDocument& d : RecordedDocuments(maker.folder().path())) {
        if (d.kind == IssuedDocument::Kind::Proforma || d.issueDate.year() != 2026)
            continue;
        const InvoiceTotals& t = d.document.facts.totals;
        const bool credit = d.kind == IssuedDocument::Kind::CreditNote;
        const Amount n = credit ? Amount() - t.netHome : t.netHome;
        const Amount v = credit ? Amount() - t.vatHome : t.vatHome;
        net[d.issueDate.month() - 1] += n;
        vat[d.issueDate.month() - 1] += v;
        byCustomer[d.document.facts.buyer.name] += n;
        const QString rate = d.document.facts.vatRate.text();
        byRate[rate == "20" ? 0 : rate == "9" ? 1 : 2] += n;
        if (d.kind == IssuedDocument::Kind::Invoice) {
            const int days = int(d.issueDate.daysTo(today));
            owed[days <= 0    ? 0
                 : days <= 30 ? 1
                 : days <= 60 ? 2
                 : days <= 90 ? 3
                              : 4] += t.payableHome;
        }
    }
    EXPECT_EQ(reports.currency, "EUR");
    ASSERT_EQ(reports.months.size(), 12);
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(reports.months[m].net, net[m]) << m + 1;
        EXPECT_EQ(reports.months[m].vat, vat[m]) << m + 1;
    }
    ASSERT_EQ(reports.customers.size(), byCustomer.size());
    for (const SalesReports::CustomerRow& c : reports.customers)
        EXPECT_EQ(c.net, byCustomer.value(c.customer)) << c.customer.toStdString();
    for (const SalesReports::RateRow& r : reports.rates) {
        const int at = r.rate == "20 %" ? 0 : r.rate == "9 %" ? 1 : 2;
        EXPECT_EQ(r.net, byRate[at]) << r.rate.toStdString();
    }
    ASSERT_EQ(reports.ages.size(), 5);
    for (int a = 0; a < 5; ++a)
        EXPECT_EQ(reports.ages[a].due, owed[a]) << a;
}

// The ten largest customers by sales keep rows of their own; the rest are summed in one, and a
// 2025 year is reported in leva, a euro document converted at the fixed rate.
TEST(SalesReports, TenLargestCustomersAndTheRestInLeva) {
    QList<SalesReports::Document> documents;
    for (int i = 1; i <= 14; ++i) {
        SalesReports::Document d;
        d.issueDate = QDate(2025, 3, i);
        d.customer = QString("Клиент %1").arg(i, 2, 10, QChar('0'));
        d.entry.base = Amount::read(QString::number(i * 10));
        d.entry.vat = Amount::read(QString::number(i * 2));
        d.entry.currency = i == 14 ? "EUR" : "BGN";
        d.entry.category.percent = 20;
        documents << d;
    }
    const SalesReports::Reports r = SalesReports::compute(documents, {}, 2025, 1);
    ASSERT_EQ(r.customers.size(), 11);
    EXPECT_EQ(r.customers[0].customer, "Клиент 14");
    EXPECT_EQ(r.customers[0].net, Amount::read("273.82"));  // 140 EUR × 1.95583
    EXPECT_EQ(r.customers[9].customer, "Клиент 05");
    EXPECT_EQ(r.customers[10].customer, "Останалите");
    EXPECT_EQ(r.customers[10].net, Amount::read("100"));  // 10 + 20 + 30 + 40
    EXPECT_EQ(r.customers[10].documents, 4);
    const QString csv = QString::fromUtf8(SalesReports::csv(r, "customers"));
    EXPECT_TRUE(csv.contains("\r\nОстаналите,4,100.00,20.00\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Данъчна основа (BGN)"));
}

}  // namespace
