#include "ExampleDocuments.h"
#include "cli/ExportCommand.h"
#include "core/document/DocumentJson.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/SalesLedger.h"
#include "core/exports/UblInvoice.h"
#include "core/platform/AppError.h"
#include "registers/StartFolder.h"
#include "support/FileBytes.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// A record written by the program before it kept the typed invoice: the example documents,
// issued by that program. Its documents open, list and export as they did, their typed facts
// read off their pages, and the record is never written to.
namespace {

class EarlierRecord : public ::testing::Test {
protected:
    EarlierRecord() {
        const QString record = folder.dbFile(QStringLiteral("documents.db"));
        QFile::remove(record);
        if (!QFile::copy(QStringLiteral(QM_SOURCE_DIR "/tests/exports/fixtures/"
                                                      "record-before-facts.db"),
                         record))
            throw std::runtime_error("the record fixture cannot be copied");
        QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner);
        before = fileBytes(record);
    }

    QString record() const { return folder.dbFile(QStringLiteral("documents.db")); }

    StartFolder folder;
    QByteArray before;
};

TEST_F(EarlierRecord, ExportsTheCommittedExamplesByteForByteAndIsNeverWritten) {
    const QList<IssuedDocument> documents = RecordedDocuments(folder.path());
    const auto examples =
        ExampleDocuments::exampleRequests().mid(0, ExampleDocuments::kEarlierExamples);
    ASSERT_EQ(documents.size(), examples.size());
    // Its registers are of the same age: they get today's fields as they are opened.
    ExampleDocuments maker(ExampleDocuments::Form::Earlier);
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString file = examples[i].first;
        SCOPED_TRACE(file.toStdString());
        // A ground keeps the spelling of its day on an issued document; today's program finds
        // the same ground by it, and its example cites today's spelling.
        ExampleDocuments::Request request = examples[i].second;
        const QString cited = documents[i].document.facts.ground.legalText;
        const bool respelled = !cited.isEmpty() && cited != request.ground;
        if (respelled)
            request.ground = cited;
        // What was read off the old page is what today's program composes for the same
        // document.
        const IssuedDocument made = maker.make(request);
        EXPECT_EQ(UblInvoiceXml(documents[i]),
                  respelled ? UblInvoiceXml(made)
                            : fileBytes(QStringLiteral(QM_EXAMPLES_DIR "/") + file));
        EXPECT_TRUE(documents[i].document.facts == made.document.facts);
        EXPECT_EQ(documents[i].document.facts.totals.payableHome,
                  made.document.facts.totals.payableHome);
    }
    EXPECT_EQ(SalesLedgerCsv(documents, 2026, 1),
              SalesLedgerCsv(RecordedDocuments(maker.folder().path()), 2026, 1));
    // Reading recovered the facts in memory only: an issued document is never changed.
    EXPECT_EQ(fileBytes(record()), before);
    EXPECT_TRUE(VerifiedRecord(folder.path()).intact);
}

TEST_F(EarlierRecord, ListsAsTheRecordsOwnColumnsSay) {
    const ExportCommand::Result listed = ExportCommand::run(
        {QStringLiteral("list"), QStringLiteral("--folder"), folder.path()},
        [](const QString& start, const QString& month) { return RecordedDocuments(start, month); },
        QString());
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(listed.out),
              "Номер\tДата\tВид\tФирма\tПолучател\tЗа плащане\tВалута\n"
              "0000000048\t28.01.2026\tдебитно известие\t1\tКлиент ЕООД\t36.00\tEUR\n"
              "0000000047\t25.01.2026\tкредитно известие\t1\tКлиент ЕООД\t3.10\tEUR\n"
              "0000000046\t20.01.2026\tфактура\t1\tKunde GmbH\t500.00\tEUR\n"
              "0000000045\t16.01.2026\tфактура\t1\tKunde AG\t1012.20\tEUR\n"
              "0000000044\t14.01.2026\tфактура\t1\tKunde GmbH\t460.00\tEUR\n"
              "0000000043\t12.01.2026\tфактура\t1\tКлиент ЕООД\t65.48\tEUR\n"
              "0000000042\t15.12.2025\tфактура\t1\tКлиент ЕООД\t199.20\tBGN\n");
    EXPECT_EQ(fileBytes(record()), before);
}

// Written again, an older document carries today's format and its facts as they were read.
TEST_F(EarlierRecord, ADocumentWrittenAgainKeepsItsFactsInTodaysFormat) {
    for (const IssuedDocument& issued : RecordedDocuments(folder.path())) {
        const QByteArray json = DocumentJson::write(issued.document);
        EXPECT_TRUE(json.contains("\"format\":2"));
        EXPECT_TRUE(DocumentJson::read(json, "test").facts == issued.document.facts)
            << issued.number.toStdString();
    }
}

}  // namespace
