#include "ExampleDocuments.h"
#include "core/exports/SalesLedgerFile.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"

#include <gtest/gtest.h>
#include <QStringEncoder>
#include <algorithm>

namespace {

using Request = ExampleDocuments::Request;

Request request(const QString& date, const QString& price, const QString& quantity = "1") {
    Request s;
    s.date = date;
    s.articles = {{"Стока", "бр.", quantity, price}};
    return s;
}

QByteArray windows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// February 2026, in euro: an invoice; number 43 issued and cancelled (the ledger never sees it);
// a credit note and a debit note citing the invoice; a supply at 9 %, an exempt one, an export,
// an intra-Community supply and a service taxed where its buyer in another member state is
// established; a proforma and a March invoice, which stay out.
QList<IssuedDocument> february(ExampleDocuments& maker) {
    QList<IssuedDocument> documents;
    documents << maker.make(request("03.02.2026", "37.50"));  // 42
    maker.make(request("03.02.2026", "37.50"));               // 43, cancelled
    Request credit = request("10.02.2026", "37.50");
    credit.noteType = ExampleDocuments::kCreditNote;
    credit.noteReference =
        "от дата / from date: 03.02.2026, към фактура № / to invoice No: 0000000042";
    documents << maker.make(credit);  // 44
    Request debit = request("15.02.2026", "10");
    debit.noteType = ExampleDocuments::kDebitNote;
    debit.noteReference = credit.noteReference;
    documents << maker.make(debit);  // 45
    Request hotel = request("20.02.2026", "55.55", "2");
    hotel.vatRate = "9";
    documents << maker.make(hotel);  // 46
    Request exempt = request("25.02.2026", "80");
    exempt.vatRate = "0";
    exempt.ground = "чл. 50, т. 1";
    documents << maker.make(exempt);  // 47
    Request exported = request("26.02.2026", "120");
    exported.vatRate = "0";
    exported.ground = DocumentChoices::kGroundExport;
    exported.customer = 3;
    documents << maker.make(exported);  // 48
    Request intraCommunity = request("27.02.2026", "64.20");
    intraCommunity.vatRate = "0";
    intraCommunity.ground = DocumentChoices::kGroundIntraCommunity;
    intraCommunity.customer = 2;
    documents << maker.make(intraCommunity);  // 49
    Request service = request("27.02.2026", "50", "10");
    service.vatRate = "0";
    service.ground = "чл. 21, ал. 2 от ЗДДС";
    service.customer = 2;
    documents << maker.make(service);  // 50
    Request proforma = request("05.02.2026", "100");
    proforma.proforma = true;
    documents << maker.make(proforma);
    documents << maker.make(request("02.03.2026", "99"));  // 51
    std::reverse(documents.begin(), documents.end());      // the record lists the newest first
    return documents;
}

// The records written by hand from the published layout: the filer's VAT number (15), the
// period (6), the branch (4), the number in the ledger (15), the type (2), the document's
// number (20) and date (10), the buyer's VAT or identification number (15) and name (50), the
// goods (30); then kl. 09 total base, kl. 10 total VAT, kl. 11/12 at 20 %, kl. 13 to 16
// (acquisitions, art. 82, their VAT, personal use), kl. 17/18 at 9 %, kl. 19 zero rate by
// chapter three, kl. 20 intra-Community supplies, kl. 21 arts. 140/146/173, kl. 22 services
// under art. 21(2), kl. 23 art. 69(2), kl. 24 exempt, kl. 25 triangular (15 each), and the
// two-character supply code.
// clang-format off
const char* const kFebruary =
        "BG123456789    " "202602" "   0" "              1" "01" "0000000042          " "03/02/2026" "BG987654321    " "Клиент ЕООД                                       " "Стока                         "
        "          37.50" "           7.50" "          37.50" "           7.50"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              2" "03" "0000000044          " "10/02/2026" "BG987654321    " "Клиент ЕООД                                       " "Стока                         "
        "         -37.50" "          -7.50" "         -37.50" "          -7.50"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              3" "02" "0000000045          " "15/02/2026" "BG987654321    " "Клиент ЕООД                                       " "Стока                         "
        "          10.00" "           2.00" "          10.00" "           2.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              4" "01" "0000000046          " "20/02/2026" "BG987654321    " "Клиент ЕООД                                       " "Стока                         "
        "         111.10" "          10.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "         111.10" "          10.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              5" "01" "0000000047          " "25/02/2026" "BG987654321    " "Клиент ЕООД                                       " "Стока                         "
        "          80.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "          80.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              6" "01" "0000000048          " "26/02/2026" "CHE123456789   " "Kunde AG                                          " "Стока                         "
        "         120.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "         120.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              7" "01" "0000000049          " "27/02/2026" "DE123456789    " "Kunde GmbH                                        " "Стока                         "
        "          64.20" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "          64.20"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n"
        "BG123456789    " "202602" "   0" "              8" "01" "0000000050          " "27/02/2026" "DE123456789    " "Kunde GmbH                                        " "Стока                         "
        "         500.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "           0.00" "           0.00" "           0.00"
        "           0.00" "         500.00" "           0.00" "           0.00"
        "           0.00"
        "  \r\n";
// clang-format on

TEST(SalesLedgerFile, MonthMatchesTheRecordsWrittenByHand) {
    ExampleDocuments maker;
    const QByteArray file = SalesLedgerTxt(february(maker), 2026, 2);
    const QByteArray expected = windows1251(QString::fromUtf8(kFebruary));
    EXPECT_EQ(file, expected);
    // As the revenue agency's programs read it: records of 424 bytes, each ended by CR LF.
    const QList<QByteArray> records = file.split('\n');
    ASSERT_EQ(records.size(), 9);
    EXPECT_TRUE(records.last().isEmpty());
    for (qsizetype i = 0; i + 1 < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 425) << i;
        EXPECT_TRUE(records[i].endsWith('\r')) << i;
    }
}

// December 2025 is returned in leva: the euro invoice's figures are converted at 1.95583, each
// rounded to the cent (37.50 EUR = 73.343625 BGN, 7.50 EUR = 14.668725 BGN).
TEST(SalesLedgerFile, MonthOf2025IsInLevaWhateverTheDocumentsCurrency) {
    ExampleDocuments maker;
    Request lev = request("05.12.2025", "10");
    lev.euro = false;
    const QList<IssuedDocument> documents{maker.make(request("04.12.2025", "37.50")),
                                          maker.make(lev)};
    const QList<QByteArray> records = SalesLedgerTxt(documents, 2025, 12).split('\n');
    ASSERT_EQ(records.size(), 3);
    const auto amounts = [](const QByteArray& record) { return record.mid(167, 4 * 15); };
    EXPECT_EQ(amounts(records[0]), "          73.34          14.67          73.34          14.67");
    EXPECT_EQ(amounts(records[1]), "          10.00           2.00          10.00           2.00");
    EXPECT_EQ(records[0].mid(15, 6), "202512");
}

TEST(SalesLedgerFile, RefusesWhatItCannotWriteWhole) {
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"Kunde 北京 GmbH", "Windows-1251"},
        {"Търговско дружество с много дълго име за тази проверка ЕООД", "е 59 знака"},
    };
    for (const auto& c : cases) {
        ExampleDocuments maker;
        IssuedDocument document = maker.make(request("03.02.2026", "37.50"));
        document.document.enter(DocumentField::CustomerName, QString::fromUtf8(c.name));
        try {
            SalesLedgerTxt({document}, 2026, 2);
            ADD_FAILURE() << "no refusal for " << c.name;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("№ 0000000042")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("име на контрагента")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.told)))
                << e.message().toStdString();
        }
    }
}

}  // namespace
