// The record of issued documents as the model keeps it: what an issue stores and reads back,
// what it refuses, the one transaction with the counter, the list's search, and the files it
// will not read.

#include "core/document/DocumentJson.h"
#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocumentList.h"
#include "core/record/NumberCommit.h"
#include "registers/StartFolder.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using F = DocumentField;

// The record's tests run on both engines: the start folder's own files, and a server.
using Engine = StartFolder::Engine;

// Each test gets a fresh StartFolder on the engine given by the parameter, and an InvoiceRun on
// that folder's path.
class DocumentRecordTest : public ::testing::TestWithParam<Engine> {
protected:
    // The counter starts at 0000000041, so issuing 42 is the next number in sequence.
    DocumentRecordTest() {
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        setCounter("0000000041");
    }
    void setCounter(const QString& value) {
        // The value is bound to the placeholder. The firm's counter is the row with rowid 1.
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = ? WHERE rowid = 1", {value});
    }
    QString counter() const {
        return start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\"").value(0);
    }
    // These raw bytes are compared before and after a refused issue, to show that nothing was
    // written to the file.
    QByteArray snapshot(const QString& file) const { return start.snapshot(file); }
    // A composed document: a customer, a note block citing `cites`, an article, the totals.
    void compose(const QString& number, const QString& customer, const QString& noteKind = {},
                 const QString& cites = {}) {
        Document& d = run.document();
        // Resetting to a default Document first means nothing from an earlier compose carries over
        // into this one.
        d = Document();
        d.number = number;
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::SupplierName, "Квилмар Софт ООД");
        d.setText(F::NoteKind, noteKind);
        // The note block is shown only when a note kind is given, so a call with no kind composes
        // an invoice.
        d.noteShown = !noteKind.isEmpty();
        d.setText(F::NoteReference,
                  "от дата / from date: 02.03.2026, към фактура № / to invoice No: " + cites);
        d.setText(F::PayableHome, "232.84");
        d.articleRows = {{"Пор. №", "Наименование"}, {"1", "Тонер касета", "бр.", "3"}};
        d.markAmounts("EUR", "BGN");
        // The run is handed the counter as it stands after any setCounter the test made.
        run.startNewDocument(counter());
    }
    void issue(const QString& number, const QString& customer, const QString& noteKind = {},
               const QString& cites = {}) {
        compose(number, customer, noteKind, cites);
        // The picture and PDF names are built from the number as it was passed in, so issuing 42
        // gives EInvFirm1_42_.bmp.
        CommitNumber(run, "EInvFirm1_" + number + "_.bmp", "EInvFirm1_" + number + "_.pdf",
                     dialogs);
    }

    // Members are initialized in the order they are declared, so start exists before run reads
    // start.path().
    StartFolder start{GetParam()};
    InvoiceRun run{start.path()};
    ScriptedDialogs dialogs;  // the issues ask nothing
};

// This gives the suffix of each instantiated test's name.
std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Server ? "Server" : "Files";
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentRecordTest,
                         ::testing::Values(Engine::Files, Engine::Server), engineName);

// What a damaged file is, only a file can show.
using DamagedRecordTest = DocumentRecordTest;
// Only the Files engine is instantiated, because the damage is done by overwriting the database
// file itself.
INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordTest, ::testing::Values(Engine::Files), engineName);

TEST_P(DocumentRecordTest, AnIssueKeepsTheWholeDocumentAndAdvancesTheCounter) {
    Document& d = run.document();
    compose("42", "Алфа Трейд ЕООД");
    // Every field distinct, rows, notes, a logo, the lines added, the marks and the rates.
    for (int i = 0; i < int(F::Count); ++i)
        d.setText(F(i), QStringLiteral("поле %1 / field %1\nвтори ред").arg(i));
    // The loop above overwrote the number line. This sets it back, with the number and the date
    // 20.03.2026 that the checks below expect.
    d.setText(F::NumberLine, "№ 0000000042 / Дата(Date): 20.03.2026");
    d.setNoteCell(2, 4, "12.50");
    d.noteShown = true;
    d.logo = QByteArray("BM\0\1\2\3", 6);
    d.linesAdded = {F::Words, F::CustomerNameEn};
    // The rate carries more digits than a double shows cleanly, so the check below shows whether
    // it comes back exactly.
    d.exchangeRate = Decimal::read("1.8000000000000003");
    d.vatRateText = "9";
    d.markAmounts("EUR", "USD");
    // This copy is taken before the commit, so the checks compare the record with what was
    // composed.
    const Document before = d;
    CommitNumber(run, "EInvFirm1_0000000042_.bmp", "EInvFirm1_0000000042_.pdf", dialogs);
    EXPECT_EQ(counter(), "0000000042");
    EXPECT_TRUE(run.numberIssued());

    const DocumentRecord record(start.dbFolder());
    const auto found = record.find(1, IssuedDocument::Series::Invoice, "0000000042");
    ASSERT_TRUE(found);
    // There is no local file on the server engine, so the mode is checked only for Files.
    if (!start.onServer())  // made by SQLite, which would make it readable by all
        EXPECT_EQ(fileMode(start.dbFile("documents.db")), 0600);
    EXPECT_EQ(found->issueDate, "20.03.2026");
    const IssuedDocument back = record.load(found->id);
    EXPECT_EQ(back.number, "0000000042");
    EXPECT_EQ(back.pictureFile, "EInvFirm1_0000000042_.bmp");
    EXPECT_EQ(back.pdfFile, "EInvFirm1_0000000042_.pdf");
    EXPECT_EQ(back.issueDate, QDate(2026, 3, 20));
    EXPECT_EQ(back.homeCurrency, "EUR");
    EXPECT_EQ(back.foreignCurrency, "USD");
    // The print time is only required to fall within a minute of now.
    EXPECT_LE(qAbs(back.printedAt.secsTo(QDateTime::currentDateTime())), 60);
    const Document& a = back.document;
    for (int i = 0; i < int(F::Count); ++i)
        EXPECT_EQ(a.text(F(i)), before.text(F(i))) << DocumentJson::fieldName(i).toStdString();
    EXPECT_EQ(a.number, "0000000042");
    EXPECT_EQ(a.articleRows, before.articleRows);
    EXPECT_EQ(a.noteCell(2, 4), "12.50");
    EXPECT_TRUE(a.noteShown);
    EXPECT_EQ(a.logo, before.logo);
    EXPECT_EQ(a.linesAdded, before.linesAdded);
    EXPECT_EQ(a.exchangeRate, before.exchangeRate);
    EXPECT_EQ(a.vatRateText, "9");
    EXPECT_TRUE(a.amountsMarked);
    EXPECT_EQ(a.shownText(F::PayableHome), before.shownText(F::PayableHome));

    // The same logo on a second document is kept once.
    compose("43", "Бета");
    // The logo bytes are identical to the first document's, so the logos table should still hold
    // one row.
    run.document().logo = before.logo;
    CommitNumber(run, "b.bmp", "b.pdf", dialogs);
    EXPECT_EQ(start.rows("documents.db", "SELECT count(*) FROM logos"), QStringList{"1"});

    // Written once: the file itself refuses a change or a deletion.
    for (const char* change : {"UPDATE documents SET customer = 'x'", "DELETE FROM documents"})
        EXPECT_ANY_THROW(start.exec("documents.db", change)) << change;
    EXPECT_EQ(start.rows("documents.db", "SELECT count(*) FROM documents"), QStringList{"2"});
}

TEST_P(DocumentRecordTest, ARecordedOrPassedNumberIsRefusedAndNothingIsWritten) {
    issue("42", "Алфа");
    const QByteArray record = snapshot("documents.db");
    // The firm file is snapshotted on every call, because setCounter changes it between calls. The
    // message is returned only when the commit threw, after the checks that the run did not mark
    // the number issued and that neither file changed.
    const auto refused = [&](const QString& number) {
        const QByteArray firms = snapshot("Firm.db");
        compose(number, "Бета");
        try {
            CommitNumber(run, "x.bmp", "x.pdf", dialogs);
        } catch (const AppError& e) {
            EXPECT_FALSE(run.numberIssued());
            EXPECT_EQ(snapshot("documents.db"), record);
            EXPECT_EQ(snapshot("Firm.db"), firms);
            return e.message();
        }
        ADD_FAILURE() << number.toStdString() << " was issued";
        return QString();
    };
    // In the record: named with the date it was issued and the next free number.
    setCounter("0000000040");
    const QString inRecord = refused("42");
    EXPECT_TRUE(inRecord.contains("0000000042") && inRecord.contains("20.03.2026") &&
                inRecord.contains("0000000041"))
        << inRecord.toStdString();
    // Reached by the counter though not in the record (printed before the record was kept).
    setCounter("0000000050");
    const QString passed = refused("45");
    EXPECT_TRUE(passed.contains("0000000045") && passed.contains("0000000051"))
        << passed.toStdString();

    // A failure while the pictures are stored leaves both files as they were.
    setCounter("0000000050");
    const QByteArray firms50 = snapshot("Firm.db");
    compose("51", "Гама");
    // The extra callable throws while the pictures are being stored, after the number was checked.
    EXPECT_THROW(CommitNumber(run, "x.bmp", "x.pdf", dialogs, [] { throw AppError("disk full"); }),
                 AppError);
    EXPECT_EQ(snapshot("documents.db"), record);
    EXPECT_EQ(snapshot("Firm.db"), firms50);
    EXPECT_FALSE(run.numberIssued());
}

TEST_P(DocumentRecordTest, ANumberTypedAfterThePrintIsANewDocument) {
    issue("42", "Алфа");
    // Committing without a new compose prints the same document again and adds no row.
    CommitNumber(run, "again.bmp", "again.pdf", dialogs);  // the same document printed again
    EXPECT_EQ(start.rows("documents.db", "SELECT count(*) FROM documents"), QStringList{"1"});
    // The typed number skips 43. The record gains 44 and the counter jumps straight to it.
    run.document().number = "0000000044";
    CommitNumber(run, "c.bmp", "c.pdf", dialogs);
    EXPECT_EQ(start.rows("documents.db", "SELECT number FROM documents ORDER BY id"),
              QStringList({"0000000042", "0000000044"}));
    EXPECT_EQ(counter(), "0000000044");
}

TEST_P(DocumentRecordTest, NotesCiteTheirInvoiceAndTheListLinksBothWays) {
    const QString credit = "Кредитно известие / Credit note";
    // The newline splits the name on the page. The list below still shows it as one line, and
    // searches for text that spans the break still find it.
    issue("42", "Алфа Тр\nейд ЕООД");  // broken in two on the page
    issue("43", "Бета Строй АД");
    // A note citing an invoice the firm never issued is warned of; one citing 42 is not.
    compose("44", "Алфа Трейд ЕООД", credit, "77");
    ASSERT_TRUE(CitationWarning(run));
    EXPECT_TRUE(CitationWarning(run)->contains("0000000077"));
    // A note that cites no invoice at all is also warned of.
    compose("44", "Алфа Трейд ЕООД", credit, "");
    EXPECT_TRUE(CitationWarning(run));
    compose("44", "Алфа Трейд ЕООД", credit, "42");
    EXPECT_FALSE(CitationWarning(run));
    CommitNumber(run, "n.bmp", "n.pdf", dialogs);
    compose("45", "Гама", "Дебитно известие / Debit note", "42");
    CommitNumber(run, "d.bmp", "d.pdf", dialogs);
    compose("46", "Делта");  // an invoice: no warning
    EXPECT_FALSE(CitationWarning(run));

    IssuedDocumentList list;
    // Warning mode reports model-contract breaches as warnings and does not abort.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
    list.open(start.dbFolder());
    const auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.index(row, c).data().toString();
        return texts;
    };
    // Rows come newest first.
    EXPECT_EQ(column(IssuedDocumentList::Number),
              QStringList({"0000000045", "0000000044", "0000000043", "0000000042"}));
    EXPECT_EQ(column(IssuedDocumentList::Kind),
              QStringList({"Дебитно известие", "Кредитно известие", "Фактура", "Фактура"}));
    // Each note links to the invoice it cites, and invoice 42 lists both notes that cite it.
    // Invoice 43 has no notes, so its link is empty.
    EXPECT_EQ(column(IssuedDocumentList::Link),
              QStringList({"към фактура № 0000000042", "към фактура № 0000000042", "",
                           "известие № 0000000044, 0000000045"}));
    EXPECT_EQ(column(IssuedDocumentList::Date).value(0), "20.03.2026");
    EXPECT_EQ(column(IssuedDocumentList::Customer).value(3), "Алфа Трейд ЕООД");
    EXPECT_EQ(column(IssuedDocumentList::Payable).value(0), "232.84");
    EXPECT_EQ(column(IssuedDocumentList::Currency).value(0), "EUR");
    // The month is year × 100 + month, so March 2026 is 202603.
    EXPECT_EQ(list.months(), QList<int>{202603});
    ASSERT_EQ(list.firms().size(), 1);
    EXPECT_EQ(list.firms()[0].name, "Квилмар Софт ООД");

    // The search narrows as one types and widens as one deletes.
    const std::pair<const char*, QStringList> searches[] = {
        {"алфа", {"0000000044", "0000000042"}},
        {"трейд еоод", {"0000000044", "0000000042"}},
        {"АЛФА ТР", {"0000000044", "0000000042"}},
        {"строй", {"0000000043"}},
        {"STROY", {}},
        {"4", {"0000000045", "0000000044", "0000000043", "0000000042"}},
        {"43", {"0000000043"}},
        {"000000004", {"0000000045", "0000000044", "0000000043", "0000000042"}},
        {"0000000045", {"0000000045"}},
        {"", {"0000000045", "0000000044", "0000000043", "0000000042"}},
    };
    // The searches ignore letter case ("АЛФА ТР"), do not transliterate ("STROY"), and match
    // numbers by their beginning ("4" matches every row, "43" only one). The empty search shows
    // all rows again.
    for (const auto& [text, numbers] : searches) {
        list.setSearch(text);
        EXPECT_EQ(column(IssuedDocumentList::Number), numbers) << text;
    }
    // A month with no issues or a firm that does not exist leaves the list empty. Setting them
    // back shows all four rows.
    list.setMonth(202604);
    EXPECT_EQ(list.rowCount(), 0);
    list.setMonth(202603);
    list.setFirm(2);
    EXPECT_EQ(list.rowCount(), 0);
    list.setFirm(1);
    EXPECT_EQ(list.rowCount(), 4);
}

TEST(IssuedDocumentListNumbers, NumbersBeginWithWhatWasTyped) {
    const std::tuple<qulonglong, const char*, bool> cases[] = {
        {42, "4", true},          {42, "42", true},       {42, "420", false},
        {42, "0000000042", true}, {42, "00000000", true}, {42, "0000000041", false},
        {4711, "47", true},       {4711, "0047", false},  {4711, "000000471", true},
        {42, "", false},          {42, "4a", false},      {12345678901, "123", true},
    };
    // The typed text matches when it begins either the plain number or its ten-digit zero-padded
    // form. For example, "000000471" begins 0000004711, but "0047" begins neither form. Empty text
    // and non-digits never match.
    for (const auto& [number, typed, begins] : cases)
        EXPECT_EQ(IssuedDocumentList::numberBegins(number, typed), begins)
            << number << " " << typed;
}

// A record the program cannot read stops the print before anything is written, names the file,
// and leaves it and the counter as they were.
TEST_P(DamagedRecordTest, DamagedForeignAndNewerRecordsAreRefusedUntouched) {
    issue("42", "Алфа");
    const QByteArray good = snapshot("documents.db");
    const QString path = start.dbFile("documents.db");
    // The inner block ends the QSqlDatabase handle before removeDatabase, which Qt requires for a
    // connection that is no longer in use.
    const auto sqlite = [&](const QStringList& statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bad-record");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            for (const QString& s : statements)
                ASSERT_TRUE(QSqlQuery(db).exec(s)) << s.toStdString();
        }
        QSqlDatabase::removeDatabase("bad-record");
    };
    const auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // The truncated case expects no particular wording (its text is empty), so only the path has
    // to appear in its message.
    const Case cases[] = {
        {"garbage", [&] { write(QByteArray(4096, 'x')); }, "не могат да бъдат прочетени"},
        {"truncated", [&] { write(good.left(good.size() / 2 + 100)); }, ""},
        {"foreign",
         [&] {
             QFile::remove(path);
             sqlite({"CREATE TABLE stock (x)", "INSERT INTO stock VALUES (1)"});
         },
         "не е запис на издадени документи"},
        {"newer",
         [&] {
             write(good);
             // A user_version one above kFormat marks the file as written by a newer format.
             sqlite({QStringLiteral("PRAGMA user_version = %1").arg(DocumentRecord::kFormat + 1)});
         },
         "по-нова версия"},
    };
    // Resetting the counter to 42 makes 43 the next number on every case.
    setCounter("0000000042");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const QByteArray bad = snapshot("documents.db");
        const QByteArray firms = snapshot("Firm.db");
        compose("43", "Бета");
        try {
            CommitNumber(run, "x.bmp", "x.pdf", dialogs);
            ADD_FAILURE() << "issued into a bad record";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << e.message().toStdString();
        }
        // The refusal leaves the damaged file and the firm file byte-for-byte as they were, and
        // opening the list fails too.
        EXPECT_EQ(snapshot("documents.db"), bad);
        EXPECT_EQ(snapshot("Firm.db"), firms);
        IssuedDocumentList list;
        EXPECT_THROW(list.open(start.dbFolder()), AppError);
    }
    // The good file back: what was recorded is all there.
    write(good);
    IssuedDocumentList list;
    list.open(start.dbFolder());
    EXPECT_EQ(list.rowCount(), 1);
}

}  // namespace
