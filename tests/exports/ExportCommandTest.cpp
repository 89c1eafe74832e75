/*
 * Tests the export command line against a stub record reader instead of a real folder. The fixture
 * issues one invoice and one proforma through ExampleDocuments. run hands ExportCommand::run a
 * reader that remembers the folder and month it was asked for and returns the fixture's documents,
 * or throws AppError for one missing folder. The tests check help, listing, lookup by number,
 * series and firm, writing to a file, the error text with exit statuses 1 and 2, and how the
 * default start folder is chosen.
 */
#include "ExampleDocuments.h"
#include "cli/ExportCommand.h"
#include "core/exports/UblInvoice.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using ExportCommand::Result;

class ExportCommandLine : public ::testing::Test {
protected:
    // The same request is made twice, and only the proforma flag changes between the calls. 37.50
    // plus 20 % VAT gives the 45.00 listed for both documents.
    ExportCommandLine() {
        ExampleDocuments::Request s;
        s.date = "03.02.2026";
        s.articles = {{"Стока", "бр.", "1", "37.50"}};
        documents << maker.make(s);  // invoice 42 of firm 1
        s.proforma = true;
        documents << maker.make(s);  // proforma 8
    }

    Result run(const QStringList& args) {
        // The reader returns the fixture's documents list as it is at call time, so a test that
        // edits or adds documents before calling run sees its changes. "/default/start" is the
        // folder used when no --folder is given.
        return ExportCommand::run(
            args,
            [this](const QString& folder, const QString& month) {
                readFolder = folder;
                readMonth = month;
                // This folder stands for a missing record. ExportCommand reports the AppError text
                // on err with status 1, as the mistakes test expects.
                if (folder == "/no/such/folder")
                    throw AppError(
                        "Липсва записът на издадените документи: "
                        "/no/such/folder/DB/documents.db");
                return documents;
            },
            "/default/start");
    }

    ExampleDocuments maker;
    QList<IssuedDocument> documents;
    QString readFolder;
    QString readMonth;
};

TEST_F(ExportCommandLine, HelpNamesEveryCommand) {
    const Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"list", "ubl НОМЕР", "--proforma", "--firm N", "ledger ГГГГ-ММ",
                             "copy-to-server", "--folder", "-o ФАЙЛ"})
        EXPECT_TRUE(QString::fromUtf8(r.out).contains(QString::fromUtf8(text))) << text;
    // Running with no arguments at all is a usage mistake and ends with status 2.
    EXPECT_EQ(run({}).status, 2);
}

TEST_F(ExportCommandLine, ListShowsTheRecordNewestFirst) {
    const Result r = run({"list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFolder, "/default/start");
    EXPECT_EQ(QString::fromUtf8(r.out),
              "Номер\tДата\tВид\tФирма\tПолучател\tЗа плащане\tВалута\n"
              "0000000042\t03.02.2026\tфактура\t1\tКлиент ЕООД\t45.00\tEUR\n"
              "0000000008\t03.02.2026\tпроформа\t1\tКлиент ЕООД\t45.00\tEUR\n");
}

// A name can hold anything another tool stored: the terminal shows its control characters as
// codes instead of obeying them, and the columns stay apart.
TEST_F(ExportCommandLine, ListShowsControlCharactersAsCodes) {
    const struct {
        const char16_t* name;
        const char* shown;
    } cases[] = {
        {u"\x1b]0;owned\x07Клиент\x1b[2J", "\\x1B]0;owned\\x07Клиент\\x1B[2J"},
        {u"Клиент\x7f\x9b"
         u"31m",
         "Клиент\\x7F\\x9B31m"},
        {u"\u202eДООЕ тнеилК", "\\u202EДООЕ тнеилК"},
        {u"Клиент\tЕООД\r\n", "Клиент ЕООД"},
    };
    for (const auto& c : cases) {
        // The first document is changed before each listing. lines[1] is the first row after the
        // header, which is the invoice, because the list shows the newest first.
        documents[0].document.enter(DocumentField::CustomerName, QString::fromUtf16(c.name));
        const QStringList lines = QString::fromUtf8(run({"list"}).out).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], "0000000042\t03.02.2026\tфактура\t1\t" + QString::fromUtf8(c.shown) +
                                "\t45.00\tEUR")
            << c.shown;
    }
}

// Leading zeros are optional in the number. Without --proforma, "8" is looked up among invoices
// and not found, as the mistakes test shows.
TEST_F(ExportCommandLine, UblFindsTheNumberWithOrWithoutZerosInTheChosenSeries) {
    const QByteArray invoice = UblInvoiceXml(documents[0]);
    EXPECT_EQ(run({"ubl", "42"}).out, invoice);
    EXPECT_EQ(run({"ubl", "0000000042", "--firm", "1", "--folder", "/elsewhere"}).out, invoice);
    EXPECT_EQ(readFolder, "/elsewhere");
    EXPECT_EQ(run({"ubl", "8", "--proforma"}).out, UblInvoiceXml(documents[1]));
}

TEST_F(ExportCommandLine, OutputFileIsWrittenWhole) {
    TempFolder folder;
    // With -o the export goes to the file and nothing reaches the output; the month is passed to
    // the reader as typed.
    const Result r = run({"ledger", "2026-02", "-o", folder.file("ledger.csv")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readMonth, "2026-02");
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(folder.read("ledger.csv").contains("0000000042,03.02.2026"));
}

TEST_F(ExportCommandLine, MistakesAreToldWithANonZeroStatus) {
    // Status 1 means the command was well formed but the record had no such document or no record
    // at all. Status 2 means the arguments were wrong. In every case nothing is written to out.
    const struct {
        QStringList args;
        int status;
        QString err;
    } cases[] = {
        {{"ubl", "43"}, 1, "Няма издаден документ № 43.\n"},
        {{"ubl", "42", "--firm", "2"}, 1, "Няма издаден документ № 42 от фирма 2.\n"},
        {{"ubl", "8"}, 1, "Няма издаден документ № 8.\n"},
        {{"ubl", "42", "--folder", "/no/such/folder"},
         1,
         "Липсва записът на издадените документи: /no/such/folder/DB/documents.db\n"},
        {{"ubl", "4x2"}, 2, "\"4x2\" не е номер на документ: очакват се само цифри.\n"},
        {{"ubl"},
         2,
         "Командата ubl иска номера на документа: quillmar-export ubl НОМЕР [--peppol] "
         "[--proforma] [--firm N]\n"},
        {{"ledger", "2026-13"},
         2,
         "Месецът се пише ГГГГ-ММ, например 2007-03, а не \"2026-13\".\n"},
        {{"ledger", "02.2026"},
         2,
         "Месецът се пише ГГГГ-ММ, например 2007-03, а не \"02.2026\".\n"},
        {{"ubl", "42", "--firm", "x"},
         2,
         "--firm иска номера на собствената фирма (1, 2, ...), а не \"x\".\n"},
        {{"send"}, 2, "Непозната команда \"send\"; вижте quillmar-export --help.\n"},
        {{"list", "--fast"}, 2, "Непозната опция \"--fast\".\n"},
        {{"list", "-o"}, 2, "Опцията -o иска стойност.\n"},
        {{"list", "--folder"}, 2, "Опцията --folder иска стойност.\n"},
        {{"list", "-x"}, 2, "Непозната опция \"-x\".\n"},
        {{"list", "--fast=yes"}, 2, "Непозната опция \"--fast\".\n"},
        {{"ubl", "42", "--firm=0"},
         2,
         "--firm иска номера на собствената фирма (1, 2, ...), а не \"0\".\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(ExportCommandLine, TwoFirmsWithTheNumberNeedTheFirm) {
    // A copy of invoice 42 for firm 2 makes the bare number ambiguous. The command refuses with
    // status 2 and names both firms, and --firm 2 then resolves it.
    IssuedDocument other = documents[0];
    other.firmRecNo = 2;
    documents << other;
    const Result r = run({"ubl", "42"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "№ 42 е издаден от няколко фирми (1, 2): посочете коя с --firm N.\n");
    EXPECT_EQ(run({"ubl", "42", "--firm", "2"}).status, 0);
}

TEST(ExportStartFolder, FollowsTheProgramsRule) {
    // QUILLMAR_START takes precedence when set. Otherwise an absolute XDG_DATA_HOME gets the
    // program's folder name appended, and a relative one is ignored in favour of .local/share
    // under the home folder. The variables are process-wide, so the test unsets them before it
    // ends.
    qputenv("QUILLMAR_START", "/srv/firm");
    EXPECT_EQ(ExportCommand::defaultStartFolder(), "/srv/firm");
    qunsetenv("QUILLMAR_START");
    qputenv("XDG_DATA_HOME", "/data");
    EXPECT_EQ(ExportCommand::defaultStartFolder(), "/data/Quillmar2007");
    qputenv("XDG_DATA_HOME", "relative");
    EXPECT_EQ(ExportCommand::defaultStartFolder(),
              QDir::home().filePath(".local/share/Quillmar2007"));
    qunsetenv("XDG_DATA_HOME");
}

}  // namespace
