/*
 * Runs the built export program as a separate process against start folders made by
 * ExampleDocuments, then checks its exit status, standard output and standard error for each
 * command. Each test builds a record and calls exportProgram once per command, passing the folder
 * through the environment. Output is compared byte for byte with the library's own exports:
 * UblInvoiceXml, MonthLedgerCsv and MonthLedgerTxt. The statuses checked are 0 for success, 1 for
 * a refused request or an unreadable record, 2 for a bad month and 3 for a changed document.
 */
#include "ExampleDocuments.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/UblInvoice.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// One finished run: the exit code, standard output kept as raw bytes so exports can be compared
// exactly, and standard error decoded as UTF-8 for the message checks.
struct ProgramRun {
    int status;
    QByteArray out;
    QString err;
};

// The program itself, started as a user starts it, with the start folder taken from the
// environment as the program's rule says.
ProgramRun exportProgram(const QStringList& args, const QString& startFolder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the start folder is replaced; every other variable comes from the test's own
    // environment.
    env.insert("QUILLMAR_START", startFolder);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QM_EXPORT_PROGRAM), args);
    // A run still going after 60 seconds fails the test, yet the function still returns whatever
    // code and output the process had given by then.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ExportProgram, ReadsTheRecordOfTheStartFolder) {
    ExampleDocuments maker;
    ExampleDocuments::Request request;
    request.date = "03.02.2026";
    request.articles = {{"Стока", "бр.", "1", "37.50"}};
    const IssuedDocument invoice = maker.make(request);
    request.date = "02.03.2026";
    // The second document is dated in March, so the February ledger must leave out its number
    // 0000000043.
    maker.make(request);
    const QString start = maker.folder().path();

    const ProgramRun list = exportProgram({"list"}, start);
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.count('\n'), 3);

    const ProgramRun ubl = exportProgram({"ubl", "42"}, start);
    EXPECT_EQ(ubl.status, 0) << ubl.err.toStdString();
    EXPECT_EQ(ubl.out, UblInvoiceXml(invoice));

    const ProgramRun ledger = exportProgram({"ledger", "2026-02"}, start);
    EXPECT_EQ(ledger.status, 0);
    EXPECT_EQ(ledger.out, MonthLedgerCsv(start, 2026, 2));
    EXPECT_TRUE(ledger.out.contains("0000000042,03.02.2026"));
    EXPECT_FALSE(ledger.out.contains("0000000043"));

    const ProgramRun nap = exportProgram({"nap", "2026-02", "--firm", "1"}, start);
    EXPECT_EQ(nap.status, 0) << nap.err.toStdString();
    EXPECT_EQ(nap.out, MonthLedgerTxt(start, 2026, 2, 1));
    // One February document gives one fixed-length record of 426 bytes, CR LF included.
    EXPECT_EQ(nap.out.size(), 426);
    // Month 13 is refused with status 2, kept apart from the status 1 that an unknown document
    // gets.
    EXPECT_EQ(exportProgram({"nap", "2026-13"}, start).status, 2);

    const ProgramRun unknown = exportProgram({"ubl", "7"}, start);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "Няма издаден документ № 7.\n");
    EXPECT_TRUE(unknown.out.isEmpty());
}

// "verify" walks the record's chain: a whole record is told with its count, a document changed
// by another tool (which put the refusing trigger back) is named, with a status of its own.
TEST(ExportProgram, VerifyNamesTheFirstDocumentChangedByAnotherTool) {
    ExampleDocuments maker;
    ExampleDocuments::Request request;
    request.date = "03.02.2026";
    request.articles = {{"Стока", "бр.", "1", "37.50"}};
    maker.make(request);
    maker.make(request);
    const QString start = maker.folder().path();

    const ProgramRun whole = exportProgram({"verify"}, start);
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.contains("2 документа")) << whole.out.toStdString();

    // The trigger's own SQL is saved, the trigger is dropped so the row can be changed, and then
    // the SQL is run again. The record keeps its protection while document 43 no longer matches
    // its chain.
    const StartFolder& f = maker.folder();
    const QString trigger =
        f.rows("documents.db",
               "SELECT sql FROM sqlite_master WHERE name = 'documents_never_changed'")
            .value(0);
    f.exec("documents.db", "DROP TRIGGER documents_never_changed");
    f.exec("documents.db", "UPDATE documents SET payable_home = '0.01' WHERE number_value = 43");
    f.exec("documents.db", trigger);
    const ProgramRun changed = exportProgram({"verify"}, start);
    EXPECT_EQ(changed.status, 3);
    EXPECT_TRUE(changed.err.contains("фактура № 0000000043 на фирма 1"))
        << changed.err.toStdString();
    EXPECT_TRUE(changed.out.isEmpty());

    // Without the trigger the record is not read at all.
    f.exec("documents.db", "DROP TRIGGER documents_never_changed");
    const ProgramRun unprotected = exportProgram({"verify"}, start);
    EXPECT_EQ(unprotected.status, 1);
    EXPECT_TRUE(unprotected.err.contains(f.dbFile("documents.db")))
        << unprotected.err.toStdString();
}

TEST(ExportProgram, MissingRecordIsToldAndNoneIsMade) {
    TempFolder empty;
    const QString record = QDir(empty.path()).filePath("DB/documents.db");
    const ProgramRun r = exportProgram({"list"}, empty.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("Няма запис на издадени документи: файлът \"%1\" не "
                                    "съществува.\n")
                         .arg(record));
    // The failed run must not create the record file, and the library's reader refuses the same
    // folder with an AppError.
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_THROW(RecordedDocuments(empty.path()), AppError);
}

}  // namespace
