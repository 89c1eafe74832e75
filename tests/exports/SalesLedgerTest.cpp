#include "ExampleDocuments.h"
#include "core/exports/SalesLedger.h"
#include "core/invoice/DocumentChoices.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

using Request = ExampleDocuments::Request;

Request request(const QString& date, const QString& price, const QString& quantity = "1") {
    Request s;
    s.date = date;
    s.articles = {{"Стока", "бр.", quantity, price}};
    return s;
}

// February 2026 of the road: an invoice, the same invoice composed again after a typo and
// printed again, a credit note citing the first, a debit note, a supply taxed in another member
// state, one at 9 %, an exempt one, an export and an intra-Community supply; beside them a
// proforma and a March invoice, which stay out.
QList<IssuedDocument> month() {
    ExampleDocuments maker;
    QList<IssuedDocument> documents;
    documents << maker.make(request("03.02.2026", "37.50"));  // 42
    documents << maker.make(request("03.02.2026", "37.50"));  // 43
    Request credit = request("10.02.2026", "37.50");
    credit.noteType = ExampleDocuments::kCreditNote;
    credit.noteReference =
        "от дата / from date: 03.02.2026, към фактура № / to invoice No: 0000000042";
    documents << maker.make(credit);  // 44
    Request debit = request("15.02.2026", "10");
    debit.noteType = ExampleDocuments::kDebitNote;
    debit.noteReference = credit.noteReference;
    documents << maker.make(debit);  // 45
    Request abroad = request("16.02.2026", "50", "10");
    abroad.vatRate = "0";
    abroad.ground = "чл. 22, ал. 2";
    abroad.customer = 2;
    documents << maker.make(abroad);  // 46
    Request hotel = request("20.02.2026", "55.55", "2");
    hotel.vatRate = "9";
    documents << maker.make(hotel);  // 47
    Request exempt = request("25.02.2026", "80");
    exempt.vatRate = "0";
    exempt.ground = "чл. 50, т. 1";
    documents << maker.make(exempt);  // 48
    Request exported = request("26.02.2026", "120");
    exported.vatRate = "0";
    exported.ground = DocumentChoices::kGroundExport;
    exported.customer = 3;
    documents << maker.make(exported);  // 49
    Request intraCommunity = request("27.02.2026", "64.20");
    intraCommunity.vatRate = "0";
    intraCommunity.ground = DocumentChoices::kGroundIntraCommunity;
    intraCommunity.customer = 2;
    documents << maker.make(intraCommunity);  // 50
    Request proforma = request("05.02.2026", "100");
    proforma.proforma = true;
    documents << maker.make(proforma);                     // proforma 8
    documents << maker.make(request("02.03.2026", "99"));  // 51
    // The record lists the newest first; the ledger orders by date and number.
    std::reverse(documents.begin(), documents.end());
    return documents;
}

TEST(SalesLedger, MonthMatchesTheHandWorkedTable) {
    // Worked by hand: 20 %: 37.50 + 37.50 − 37.50 + 10.00 = 47.50, VAT 7.50 + 7.50 − 7.50 + 2.00
    // = 9.50; 9 %: 2 × 55.55 = 111.10, VAT 9.999 printed as 10.00; 10 h × 50 = 500.00 without VAT
    // (taxed where the customer is registered); 80.00 exempt; 120.00 exported and 64.20 supplied
    // to another member state, each in the column the ledger of the law has for it.
    const QString expected = QStringLiteral(
        "Вид на документа,Номер на документа,Дата на документа,ИН по ЗДДС или ЕИК на получателя,"
        "Име на получателя,Валута,Данъчна основа 20%,ДДС 20%,Данъчна основа 9%,ДДС 9%,"
        "Данъчна основа 0% по глава трета от ЗДДС (износ),Данъчна основа 0% на ВОД на стоки,"
        "Данъчна основа 0% и без ДДС по основание,"
        "Освободени доставки и доставки извън обхвата на ДДС\r\n"
        "01,0000000042,03.02.2026,BG987654321,Клиент ЕООД,EUR,37.50,7.50,0.00,0.00,0.00,0.00,0.00,"
        "0.00\r\n"
        "01,0000000043,03.02.2026,BG987654321,Клиент ЕООД,EUR,37.50,7.50,0.00,0.00,0.00,0.00,0.00,"
        "0.00\r\n"
        "03,0000000044,10.02.2026,BG987654321,Клиент ЕООД,EUR,-37.50,-7.50,0.00,0.00,0.00,0.00,"
        "0.00,0.00\r\n"
        "02,0000000045,15.02.2026,BG987654321,Клиент ЕООД,EUR,10.00,2.00,0.00,0.00,0.00,0.00,0.00,"
        "0.00\r\n"
        "01,0000000046,16.02.2026,DE123456789,Kunde GmbH,EUR,0.00,0.00,0.00,0.00,0.00,0.00,500.00,"
        "0.00\r\n"
        "01,0000000047,20.02.2026,BG987654321,Клиент ЕООД,EUR,0.00,0.00,111.10,10.00,0.00,0.00,"
        "0.00,0.00\r\n"
        "01,0000000048,25.02.2026,BG987654321,Клиент ЕООД,EUR,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
        "80.00\r\n"
        "01,0000000049,26.02.2026,CHE123456789,Kunde AG,EUR,0.00,0.00,0.00,0.00,120.00,0.00,0.00,"
        "0.00\r\n"
        "01,0000000050,27.02.2026,DE123456789,Kunde GmbH,EUR,0.00,0.00,0.00,0.00,0.00,64.20,0.00,"
        "0.00\r\n"
        "Общо,,,,,EUR,47.50,9.50,111.10,10.00,120.00,64.20,500.00,80.00\r\n");
    const QByteArray csv = SalesLedgerCsv(month(), 2026, 2);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.mid(3).toStdString(), expected.toStdString());
}

TEST(SalesLedger, EmptyMonthHasTheHeaderAndZeroTotals) {
    const QString csv = QString::fromUtf8(SalesLedgerCsv({}, 2026, 4));
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "Общо,,,,,,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00");
}

// A return up to December 2025 is in leva: the euro invoice of the month is converted at the
// fixed rate, each amount rounded to the cent (10 EUR = 19.5583 BGN, 2 EUR = 3.91166 BGN), and
// the month has one totals row.
TEST(SalesLedger, NamesWithCommasAreQuotedAndA2025MonthIsInLeva) {
    ExampleDocuments maker;
    Request lev = request("05.12.2025", "10");
    lev.euro = false;
    QList<IssuedDocument> documents{maker.make(request("04.12.2025", "10")), maker.make(lev)};
    documents[0].document.enter(DocumentField::CustomerName, "Клиент \"Север\", ЕООД");
    const QStringList lines =
        QString::fromUtf8(SalesLedgerCsv(documents, 2025, 12)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains(",\"Клиент \"\"Север\"\", ЕООД\",BGN,19.56,3.91,"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(",BGN,10.00,2.00,")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Общо,,,,,BGN,29.56,5.91,0.00,0.00,0.00,0.00,0.00,0.00");
}

// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" (or a tab or CR before one) as
// a formula: such texts get a leading "'", while a credit note's negative amounts stay numbers.
TEST(SalesLedger, TextsThatASpreadsheetWouldRunAsFormulasStayText) {
    const struct {
        const char* name;
        const char* cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x.invalid/\";\"Клиент\")",
         "\"'=HYPERLINK(\"\"http://x.invalid/\"\";\"\"Клиент\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"\t=1+1", "'=1+1"},  // the name is trimmed first
        {"Клиент = ЕООД", "Клиент = ЕООД"},
    };
    for (const auto& c : cases) {
        ExampleDocuments maker;
        Request credit = request("10.02.2026", "37.50");
        credit.noteType = ExampleDocuments::kCreditNote;
        credit.noteReference =
            "от дата / from date: 03.02.2026, към фактура № / to invoice No: 0000000042";
        IssuedDocument document = maker.make(credit);
        document.document.enter(DocumentField::CustomerName, QString::fromUtf8(c.name));
        const QStringList lines =
            QString::fromUtf8(SalesLedgerCsv({document}, 2026, 2)).split("\r\n");
        ASSERT_GE(lines.size(), 2) << c.name;
        EXPECT_TRUE(lines[1].contains("," + QString::fromUtf8(c.cell) +
                                      ",EUR,-37.50,-7.50,0.00,0.00,0.00,0.00,0.00,0.00"))
            << lines[1].toStdString();
    }
}

}  // namespace
