// Moving a firm from its start folder to a server: what the desk sees afterwards, and what is
// refused with the server database left as it was.

#include "cli/ExportCommand.h"
#include "core/document/DocumentJson.h"
#include "core/document/InvoiceRun.h"
#include "core/exports/CopyToServer.h"
#include "core/exports/RecordDocuments.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/NumberCommit.h"
#include "core/record/PaymentBook.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerSetting.h"
#include "registers/StartFolder.h"
#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

using F = DocumentField;

// Every record of a register as the program shows it: each field's text form, or a picture's
// bytes, in the register's order.
QStringList registerContents(const QString& dbFolder, const QString& fileName) {
    // The register is read through the program's own class. Once the start folder names a server,
    // the same call reads the server instead of the files, so output taken before and after the
    // move can be compared directly.
    RegisterTable table;
    table.open(dbFolder, fileName);
    QStringList records;
    for (int row = 0; row < table.rowCount(); ++row) {
        table.moveToRow(row);
        QStringList values;
        for (int c = 0; c < table.fieldCount(); ++c) {
            const RegisterField& field = table.fieldAt(c);
            // Each value carries its field name, so a value that lands in the wrong column shows
            // up. Pictures are turned into hex, so binary bytes compare as text.
            values << field.name + u'=' +
                          (field.kind == RegisterField::Kind::Picture
                               ? QString::fromLatin1(table.picture(field.name).toHex())
                               : table.text(field.name));
        }
        // Each record becomes one line with its fields joined by '|'. Lines follow the table's row
        // order, so a reordering on the other side also counts as a difference.
        records << values.join(u'|');
    }
    return records;
}

// What the document record keeps of a document, as one comparable text.
QString issuedText(const IssuedDocument& d) {
    // Parts are joined with newlines. The print time keeps milliseconds, so a copy that rounds
    // timestamps shows. The logo is not part of this text, so callers append its hex themselves.
    return QStringList{QString::number(d.firmRecNo),
                       d.number,
                       DocumentRecord::kindName(d.kind),
                       d.issueDate.toString(Qt::ISODate),
                       d.printedAt.toString(Qt::ISODateWithMs),
                       d.pictureFile,
                       d.pdfFile,
                       d.homeCurrency,
                       d.foreignCurrency,
                       QString::fromUtf8(DocumentJson::write(d.document))}
        .join(u'\n');
}

// The server database seen from outside the program: every table with its rows.
class ServerView {
public:
    // Qt registers SQL connections by name for the whole process. The static counter gives each
    // view its own name, so several views can be open at once without replacing one another.
    explicit ServerView(const QString& connectionString)
        : name_(QStringLiteral("copy-test-view-%1").arg(++views)) {
        // An empty result means the connection opened. Any other text is the failure, and the test
        // stops rather than comparing against a database it cannot read.
        const QString failure = openServerConnection(name_, connectionString);
        if (!failure.isEmpty())
            throw std::runtime_error("cannot reach the test server: " + failure.toStdString());
    }
    // database(name_, false) fetches the connection without reopening it. The temporary handle is
    // gone before removeDatabase runs, so no handle still uses the connection when it is dropped.
    ~ServerView() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // Every column of every row is read as text, joined with '|'. A failing statement throws, so
    // it cannot pass for an empty result. Statements that return nothing, such as CREATE or
    // COMMENT, give an empty list.
    QStringList rows(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        QStringList result;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            result << values.join(u'|');
        }
        return result;
    }
    // Only tables in the connection's current schema are listed, sorted by name, so two listings
    // compare equal regardless of creation order.
    QStringList tables() const {
        return rows(
            "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
            "ORDER BY tablename");
    }
    // Each table name is followed by its rows, ordered by the first column. Two snapshots match
    // only if no table, row or value was added, dropped or changed.
    QStringList everything() const {
        QStringList all;
        for (const QString& table : tables())
            all << table << rows("SELECT * FROM \"" + table + "\" ORDER BY 1");
        return all;
    }

private:
    // Shared by all views in the process and only ever increased, so names never repeat within a
    // run.
    static inline int views = 0;
    QString name_;
};

// The bytes of every file in the start folder's DB, by name; the mark of a move is not the
// registers' own.
QMap<QString, QByteArray> folderBytes(const QString& dbFolder) {
    // Only plain files are read; subfolders are skipped. The move mark is left out because a
    // successful move writes it. Comparing snapshots therefore checks that the registers and
    // record files were not touched.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& f : QDir(dbFolder).entryInfoList(QDir::Files))
        if (f.fileName() != ServerSetting::kMovedFileName)
            files.insert(f.fileName(), fileBytes(f.filePath()));
    return files;
}

// The length is given explicitly because the literal holds a NUL byte. Without it, construction
// from the char pointer would stop after the first two bytes.
const QByteArray kLogo("BM\0\1logo", 8);

// Issues in `run` invoice `number` ("0000000042") of own firm `firm` with `logo` on its page, the
// counter standing at the one before.
void issueIn(InvoiceRun& run, const QString& number, const QString& customer, int firm,
             const QByteArray& logo) {
    // The run's document is reused between issues, so it is reset first. Nothing from the previous
    // invoice carries over into this one.
    Document& d = run.document();
    d = Document();
    d.number = number;
    d.setText(F::Title, "ФАКТУРА / INVOICE");
    d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
    d.setText(F::CustomerName, customer);
    d.setText(F::PayableHome, "45.00");
    d.articleRows = {{"Пор. №", "Наименование"}, {"1", "Тонер касета", "бр.", "1"}};
    d.logo = logo;
    d.markAmounts("EUR", "BGN");
    run.firmRecNo = firm;
    // The counter the issue starts from is the number minus one, zero-padded to ten digits. For
    // example, "0000000042" gives 41, which becomes "0000000041".
    run.startNewDocument(QStringLiteral("%1").arg(number.toLongLong() - 1, 10, 10, QChar(u'0')));
    ScriptedDialogs dialogs;  // the issue asks nothing
    // Picture and PDF names are built from the number with the fixed prefix "EInvFirm1_", whatever
    // the firm. The dialogs are given no answers.
    CommitNumber(run, "EInvFirm1_" + number + ".bmp", "EInvFirm1_" + number + ".pdf", dialogs);
}

// A firm in its own start folder with its own files, and an empty database to move it to.
class FilesDesk {
public:
    // The desk starts with one customer and one goods line. Firm 1's invoice counter is set to 41,
    // so the first issue takes number 42.
    FilesDesk() {
        start.addCustomer("Алфа Трейд ЕООД", "BG123456789", "София, ул. \"Шипка\" 3");
        start.addGoods("1001", "Тонер касета", "бр.", "12", "37.50");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
    }
    QString counter() const {
        // The first row's value is returned, or an empty string when the query finds no row.
        return start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\" WHERE rowid = 1").value(0);
    }
    void issue(const QString& number, const QString& customer, int firm = 1,
               const QByteArray& logo = kLogo) {
        issueIn(run, number, customer, firm, logo);
    }
    // Two invoices, 42 and 43, in the folder's own record.
    void issueTwo() {
        issue("0000000042", "Алфа");
        issue("0000000043", "Бета");
        // A fatal assertion in a helper returns only from this helper, not from the calling test.
        // The caller goes on after a failed check here.
        ASSERT_EQ(counter(), "0000000043");
    }
    QString settingFile() const { return QDir(start.path()).filePath(ServerSetting::kFileName); }

    // Members are built in declaration order. The start folder must exist before run is built from
    // its path, so it is declared first.
    StartFolder start{StartFolder::Engine::Files};
    InvoiceRun run{start.path()};
    // A separate empty server database for each desk, so cases and tests do not see each other's
    // copies.
    ScratchDatabase target;
};

// Each TEST_F gets a fresh desk: its own start folder, invoice run and empty target database.
class CopyToServerTest : public ::testing::Test, protected FilesDesk {};

// Each issued document with or without a logo, one firm or two: the same program reads the same
// registers and documents from the server, and the next issue there takes the next number.
TEST(CopyToServer, TheDeskWorksOnTheServerWithTheSameRegistersAndRecord) {
    struct Issue {
        int firm;
        QByteArray logo;
    };
    const struct {
        const char* what;
        QList<Issue> issues;
        int logos;  // distinct logos on the server, the empty one among them
    } cases[] = {
        {"no logo", {{1, {}}, {1, {}}}, 1},
        {"one logo", {{1, kLogo}, {1, kLogo}}, 1},
        {"two firms, one with a logo", {{1, kLogo}, {2, {}}, {1, kLogo}}, 2},
    };
    // A new desk per case, so neither the folder nor the server database carries anything over
    // from an earlier case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilesDesk desk;
        StartFolder& start = desk.start;
        // A second firm row with its own counters, so the third case can issue under firm 2.
        start.exec("Firm.db",
                   "INSERT INTO \"Firm\" (\"ДОСТАВЧИК\", \"Фактура №\", \"Проформа №\") "
                   "VALUES ('Втора фирма ООД', '0000000041', '0000000000')");
        QList<int> firms;
        for (int i = 0; i < c.issues.size(); ++i) {
            // Numbers run 42, 43, 44 in issue order. For example, i = 1 gives "0000000043".
            desk.issue(QStringLiteral("00000000%1").arg(42 + i), "Клиент", c.issues[i].firm,
                       c.issues[i].logo);
            firms << c.issues[i].firm;
        }
        QMap<QString, QStringList> registers;
        for (const Registers::Info& r : Registers::all())
            registers.insert(r.fileName, registerContents(start.dbFolder(), r.fileName));
        QList<qint64> ids;
        QStringList documents;
        {
            // Each record object lives in its own block. It is destroyed before the next one is
            // made and before the copy reads the folder.
            const DocumentRecord record(start.dbFolder());
            for (int i = 0; i < c.issues.size(); ++i) {
                const QString number = QStringLiteral("00000000%1").arg(42 + i);
                const auto found = record.find(firms[i], IssuedDocument::Series::Invoice, number);
                ASSERT_TRUE(found) << number.toStdString();
                ids << found->id;
                const IssuedDocument loaded = record.load(found->id);
                EXPECT_EQ(loaded.document.logo, c.issues[i].logo);
                // The logo hex is appended because issuedText leaves the logo out. This way an
                // empty logo and a real one are both checked after the move.
                documents << issuedText(loaded) + QString::fromLatin1(loaded.document.logo.toHex());
            }
        }
        {
            // A payment, which the copy takes along with its link.
            DocumentRecord record(start.dbFolder());
            RecordPayments::Payment p;
            p.document = ids[0];
            p.amount = Amount::read("20");
            p.paidOn = QDate(2026, 3, 25);
            // The payment is tied to the first issued document. After the move, the chain is
            // expected to count exactly one payment.
            PaymentBook(record).pay(p, QDate(2026, 3, 26));
        }
        // The chain head from the files, before the move, is expected unchanged when the record is
        // read from the server.
        const QString head = DocumentRecord(start.dbFolder()).verifyChain().head;
        const QMap<QString, QByteArray> files = folderBytes(start.dbFolder());

        // The copy returns how many documents it took and how many records each register had.
        const CopiedFirm copied = CopyToServer(start.path(), desk.target.connectionString());

        EXPECT_EQ(copied.documents, c.issues.size());
        ASSERT_EQ(copied.registers.size(), Registers::all().size());
        for (const CopiedFirm::Register& r : copied.registers)
            EXPECT_EQ(r.records, registers.value(r.fileName).size()) << r.fileName.toStdString();
        // The setting file holds only the connection string; trimming drops a trailing newline.
        EXPECT_EQ(QString::fromUtf8(fileBytes(desk.settingFile())).trimmed(),
                  desk.target.connectionString());
        EXPECT_EQ(folderBytes(start.dbFolder()), files);
        // 0600 is octal: read and write for the owner only.
        EXPECT_EQ(fileMode(desk.settingFile()), 0600);  // it names the firm's server and login

        // The folder now names the server: the same program reads the same records and
        // documents.
        ASSERT_TRUE(ServerSetting::forStartFolder(start.path()));
        for (const Registers::Info& r : Registers::all())
            EXPECT_EQ(registerContents(start.dbFolder(), r.fileName), registers.value(r.fileName))
                << r.fileName.toStdString();
        {
            const DocumentRecord record(start.dbFolder());
            for (int i = 0; i < ids.size(); ++i) {
                const IssuedDocument loaded = record.load(ids[i]);
                EXPECT_EQ(issuedText(loaded) + QString::fromLatin1(loaded.document.logo.toHex()),
                          documents[i]);
            }
            // The chain came along: the server's engine gives the same hashes as the file's.
            const RecordChain::Verdict chain = record.verifyChain();
            EXPECT_TRUE(chain.intact) << chain.reason.toStdString();
            EXPECT_EQ(chain.head, head);
            // The head's text form has a fixed length of 64.
            EXPECT_EQ(chain.head.size(), 64);
            EXPECT_EQ(chain.payments, 1);
        }
        ServerView server(desk.target.connectionString());
        // Identical logos are stored once, and the empty logo counts too. For example, two issues
        // with kLogo give 1, while kLogo plus an empty logo give 2.
        EXPECT_EQ(server.rows("SELECT count(*) FROM logos"), QStringList{QString::number(c.logos)});

        // The next issue, now on the server, takes the next number under a new id.
        const QString next = QStringLiteral("00000000%1").arg(42 + c.issues.size());
        // The desk's run now resolves the folder to the server, so this issue goes there.
        desk.issue(next, "Гама");
        EXPECT_EQ(server.rows("SELECT \"Фактура №\" FROM \"Firm\" WHERE rowid = 1"),
                  QStringList{next});
        const QStringList numbers = server.rows("SELECT id, number FROM documents ORDER BY id");
        ASSERT_EQ(numbers.size(), c.issues.size() + 1);
        EXPECT_EQ(numbers.last().section(u'|', 1), next);
        // The new id must exceed every copied id. This shows the server's id sequence continues
        // past the documents that came over.
        EXPECT_GT(numbers.last().section(u'|', 0, 0).toLongLong(),
                  *std::max_element(ids.begin(), ids.end()));
        // Links count only the documents: the copied ones plus the new issue. The payment is
        // counted separately.
        EXPECT_EQ(DocumentRecord(start.dbFolder()).verifyChain().links, c.issues.size() + 1);
        // The folder's own files were not written by that issue either.
        EXPECT_EQ(folderBytes(start.dbFolder()), files);
    }
}

TEST_F(CopyToServerTest, ADatabaseThatHoldsAnyTableIsRefusedAndKeptAsItWas) {
    issueTwo();
    // The first copy fills the target, so it now holds the firm's tables.
    CopyToServer(start.path(), target.connectionString());
    ServerView server(target.connectionString());
    // A full snapshot of every table and row, to show the refused copy changed nothing.
    const QStringList before = server.everything();

    // A fresh folder with no documents. Refusal must come from the target's contents, not from
    // anything in this folder.
    StartFolder another{StartFolder::Engine::Files};
    try {
        CopyToServer(another.path(), target.connectionString());
        ADD_FAILURE() << "a second copy into the same database was made";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("вече съдържа данни")) << e.message().toStdString();
        // Some of the tables found are named.
        EXPECT_TRUE(e.message().contains("customer")) << e.message().toStdString();
    }
    // Nothing written, dropped or changed on the server.
    EXPECT_EQ(server.everything(), before);
    // No setting file, so the refused folder still works on its own files.
    EXPECT_FALSE(QFileInfo::exists(QDir(another.path()).filePath(ServerSetting::kFileName)));

    // Any table at all, not only the program's own.
    ScratchDatabase other;
    ServerView otherView(other.connectionString());
    // A database holding a single table the program never makes.
    otherView.rows("CREATE TABLE notes (line text)");
    EXPECT_THROW(CopyToServer(another.path(), other.connectionString()), AppError);
    // The foreign table is still the only one, so the refusal added nothing beside it.
    EXPECT_EQ(otherView.tables(), QStringList{"notes"});
}

TEST_F(CopyToServerTest, ABrokenFolderLeavesTheDatabaseEmptyAndTheFolderAsItWas) {
    issueTwo();
    // The good record bytes from the fixture's folder, written into a broken folder by the last
    // case.
    const QByteArray record = fileBytes(start.dbFile("documents.db"));
    // Throws unless every byte is written, so a short write cannot pass as a broken register.
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    };
    // The SQLite connection lives in the inner block. Its handle is gone before removeDatabase
    // drops the fixed connection name, so the lambda can be called again.
    const auto onRecord = [](const QString& path, const QStringList& statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "record-tamper");
            db.setDatabaseName(path);
            if (!db.open())
                throw std::runtime_error("cannot open " + path.toStdString());
            for (const QString& sql : statements)
                if (QSqlQuery q(db); !q.exec(sql))
                    throw std::runtime_error(q.lastError().text().toStdString());
            db.close();
        }
        QSqlDatabase::removeDatabase("record-tamper");
    };
    const struct {
        const char* what;
        std::function<void(const StartFolder&)> breakIt;
        const char* told;  // a part of the message
    } cases[] = {
        {"the first register is junk",
         [&](const StartFolder& s) { overwrite(s.dbFile("customer.db"), QByteArray(4096, 'x')); },
         "customer.db"},
        // Four registers are on the server by the time the last one fails.
        {"the last register is junk",
         [&](const StartFolder& s) { overwrite(s.dbFile("currency.db"), QByteArray(4096, 'x')); },
         "currency.db"},
        {"a register is missing", [](const StartFolder& s) { QFile::remove(s.dbFile("stock.db")); },
         "stock.db"},
        {"the record is junk",
         [&](const StartFolder& s) { overwrite(s.dbFile("documents.db"), QByteArray(4096, 'x')); },
         "documents.db"},
        {"the record is another program's file",
         [&](const StartFolder& s) {
             onRecord(s.dbFile("documents.db"), {"CREATE TABLE documents (id INTEGER)"});
         },
         "не е запис на издадени документи"},
        // Passes the record's checks and fails only on the server, after everything else.
        {"the record holds a text without its document",
         [&](const StartFolder& s) {
             // The real record is put in place first. Every check on the folder then passes until
             // the server rejects the orphan text.
             overwrite(s.dbFile("documents.db"), record);
             onRecord(s.dbFile("documents.db"),
                      {"INSERT INTO document_texts (id, document) VALUES (99, '{}')"});
         },
         "document_texts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh empty database and a fresh folder, so one failure cannot leave
        // tables for the next case.
        ScratchDatabase empty;
        StartFolder broken{StartFolder::Engine::Files};
        c.breakIt(broken);
        const QMap<QString, QByteArray> files = folderBytes(broken.dbFolder());
        try {
            CopyToServer(broken.path(), empty.connectionString());
            ADD_FAILURE() << "copied";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.told)))
                << e.message().toStdString();
        }
        // No tables at all remain, even where earlier registers were already on the server when a
        // later one failed.
        EXPECT_EQ(ServerView(empty.connectionString()).tables(), QStringList());
        EXPECT_EQ(folderBytes(broken.dbFolder()), files);
        EXPECT_FALSE(QFileInfo::exists(QDir(broken.path()).filePath(ServerSetting::kFileName)));
        // Neither the setting file nor the move mark is written by a failed copy.
        EXPECT_FALSE(QFileInfo::exists(broken.dbFile(ServerSetting::kMovedFileName)));
    }
}

// After the move the files stay as they were, at counter 43; without "server.txt" (removed, or
// the folder copied without it) the program refuses them, naming the server, rather than issue 44
// a second time; only deleting the mark takes them back.
TEST_F(CopyToServerTest, TheMovedFilesAreRefusedUntilTakenBack) {
    issueTwo();
    CopyToServer(start.path(), target.connectionString());
    // The setting file still names the server, so number 44 is issued there.
    issue("0000000044", "Гама");  // on the server
    const QString mark = start.dbFile(ServerSetting::kMovedFileName);
    ASSERT_TRUE(QFileInfo::exists(mark));
    // Without the setting file, the folder's files would look like a working firm again.
    ASSERT_TRUE(QFile::remove(settingFile()));

    // The server's name as the program shows it in messages, expected in every refusal below.
    const QString serverName = ServerSetting::parse(target.connectionString(), "test").name();
    const struct {
        const char* what;
        std::function<void()> work;
    } refused[] = {
        {"a register",
         [&] {
             RegisterTable firms;
             firms.open(start.dbFolder(), "Firm.db");
         }},
        {"the record", [&] { DocumentRecord record(start.dbFolder()); }},
        {"an issue", [&] { issue("0000000044", "Делта"); }},
        {"another move", [&] { CopyToServer(start.path(), target.connectionString()); }},
    };
    // Each kind of use must throw. Its message must name the server, the connection string, the
    // copy-from-server command and the mark's path.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        try {
            r.work();
            ADD_FAILURE() << "worked on the moved files";
        } catch (const AppError& e) {
            for (const QString& told :
                 {serverName, target.connectionString(), QString("copy-from-server"), mark})
                EXPECT_TRUE(e.message().contains(told)) << told.toStdString() << "\n"
                                                        << e.message().toStdString();
        }
    }
    // The refused issue wrote nothing, so the files' counter stays where the move left it.
    EXPECT_EQ(counter(), "0000000043");
    // The server holds 42, 43 and 44; the refused attempts added nothing there.
    EXPECT_EQ(ServerView(target.connectionString()).rows("SELECT count(*) FROM documents"),
              QStringList{"3"});

    // Taken back explicitly: the files are the firm as it was at the move.
    ASSERT_TRUE(QFile::remove(mark));
    // Number 44 is issued again, now on the files. It is the same number the server already used.
    issue("0000000044", "Делта");
    EXPECT_EQ(counter(), "0000000044");
}

// Files → server → files: the firm comes back into an empty start folder with the same
// registers and the same documents, pictures included, and works on its files there.
TEST_F(CopyToServerTest, TheFirmComesBackFromTheServerAsItWent) {
    issue("0000000042", "Алфа");
    // The second invoice has no logo, so the round trip carries both an empty picture and a real
    // one.
    issue("0000000043", "Бета", 1, QByteArray());
    const auto contents = [](const QString& dbFolder) {
        QStringList all;
        for (const Registers::Info& r : Registers::all())
            all << r.fileName << registerContents(dbFolder, r.fileName);
        const DocumentRecord record(dbFolder);
        for (const char* number : {"0000000042", "0000000043"}) {
            const auto found = record.find(1, IssuedDocument::Series::Invoice, number);
            // A document not found gives id -1 to load, instead of dereferencing an empty result.
            const IssuedDocument d = record.load(found ? found->id : -1);
            all << issuedText(d) << QString::fromLatin1(d.document.logo.toHex());
        }
        // The record's chain comes along whole: the same links, intact.
        const RecordChain::Verdict chain = record.verifyChain();
        all << QString::number(chain.intact) << chain.head << QString::number(chain.links);
        return all;
    };
    // Everything read from the files before the move, to compare with the folder built back from
    // the server.
    const QStringList before = contents(start.dbFolder());
    CopyToServer(start.path(), target.connectionString());

    TempFolder back;
    const QString folder = back.file("firm");
    // Runs the command-line tool with the recorded-documents reader, copying from the target into
    // the given folder.
    const auto command = [&](const QString& into) {
        return ExportCommand::run({"copy-from-server", "--folder", into, target.connectionString()},
                                  &RecordedDocuments, "/no/default/start");
    };
    const ExportCommand::Result done = command(folder);
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(done.out).contains("е върната")) << done.out.toStdString();
    // No setting file: the returned folder works on its own files, not on the server.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(ServerSetting::kFileName)));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"DB"});
    // Registers, documents, logos and the chain must all match what the files held before the
    // move.
    EXPECT_EQ(contents(QDir(folder).filePath("DB")), before);

    // The folder works on its own files: the next number is the server's next.
    InvoiceRun returned{folder};
    returned.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
    // Issued through a run on the returned folder, so this number goes to its files.
    issueIn(returned, "0000000044", "Гама", 1, kLogo);
    EXPECT_TRUE(DocumentRecord(QDir(folder).filePath("DB")).verifyChain().intact);
    // The server still holds only the two documents, so the issue did not reach it.
    EXPECT_EQ(ServerView(target.connectionString()).rows("SELECT count(*) FROM documents"),
              QStringList{"2"});

    // Only into an empty folder, and never half.
    const ExportCommand::Result again = command(folder);
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("не е празна")) << again.err.toStdString();
    ScratchDatabase empty;
    const ExportCommand::Result nothing = ExportCommand::run(
        {"copy-from-server", "--folder", back.file("other"), empty.connectionString()},
        &RecordedDocuments, "/no/default/start");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(nothing.err.contains("не съдържа регистрите")) << nothing.err.toStdString();
    // A server without registers is refused, and the target folder is left with no entries.
    EXPECT_EQ(QDir(back.file("other")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// A column's declared type comes back from the server's comment on it, which anyone with rights
// on the table can write: only the types the registers are made with are taken.
TEST_F(CopyToServerTest, ACopyFromTheServerTakesOnlyTheTypesRegistersAreMadeWith) {
    issue("0000000042", "Алфа");
    // The firm is put on the server first, so the copy back has a column comment to read.
    CopyToServer(start.path(), target.connectionString());
    // Three declared types are written as the column's comment: one followed by a further column
    // definition, one ending in a backslash, and plain TEXT. Each must be refused, so TEXT is not
    // taken for this column either.
    const char* hostile[] = {
        "VARCHAR(60), \"injected\" TEXT DEFAULT 'pwned' CHECK (length(\"injected\") > 0)",
        "VARCHAR(60) \\",
        "TEXT",
    };
    TempFolder back;
    for (const char* type : hostile) {
        SCOPED_TRACE(type);
        ServerView(target.connectionString())
            .rows(QStringLiteral("COMMENT ON COLUMN customer.\"Фирма\" IS '%1'")
                      .arg(QString::fromUtf8(type).replace("'", "''")));
        const QString folder = back.file("firm");
        const ExportCommand::Result result =
            ExportCommand::run({"copy-from-server", "--folder", folder, target.connectionString()},
                               &RecordedDocuments, "/no/default/start");
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("\"Фирма\"") &&
                    result.err.contains("какъвто регистрите нямат"))
            << result.err.toStdString();
        // The refusal comes before the customer register file is made. The same folder therefore
        // stays usable for the next type.
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("DB/customer.db")));
    }
}

TEST_F(CopyToServerTest, AFolderWithoutRecordGetsAnEmptyOneOnTheServerAndNoFile) {
    // The fresh folder has no record file yet. The copy reports no documents and still makes an
    // empty record on the server.
    const CopiedFirm copied = CopyToServer(start.path(), target.connectionString());
    EXPECT_EQ(copied.documents, 0);
    EXPECT_FALSE(QFileInfo::exists(start.dbFile("documents.db")));
    issue("0000000042", "Алфа");
    // The first issue after the move is the first document on the server, with id 1.
    EXPECT_EQ(ServerView(target.connectionString()).rows("SELECT id, number FROM documents"),
              QStringList{"1|0000000042"});
}

TEST_F(CopyToServerTest, AFolderAlreadyOnAServerIsRefusedBeforeAnythingIsRead) {
    // A setting file naming another server, written before the copy. The folder therefore already
    // counts as moved.
    const QByteArray elsewhere = "host=elsewhere dbname=firm\n";
    QFile f(settingFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(elsewhere);
    f.close();
    try {
        CopyToServer(start.path(), target.connectionString());
        ADD_FAILURE() << "copied";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("server.txt")) << e.message().toStdString();
    }
    // Refused before reading: the target gets no tables, and the existing setting file is left
    // byte for byte.
    EXPECT_EQ(ServerView(target.connectionString()).tables(), QStringList());
    EXPECT_EQ(fileBytes(settingFile()), elsewhere);
}

TEST_F(CopyToServerTest, TheCommandTellsWhatWasCopiedAndRefusesMistakes) {
    issueTwo();
    // The export reader throws if called, so any use of it by copy-to-server fails the test
    // loudly.
    const auto command = [&](const QStringList& args) {
        return ExportCommand::run(
            args,
            [](const QString&, const QString&) -> QList<IssuedDocument> {
                throw std::logic_error("copy-to-server read the record as an export");
            },
            "/no/default/start");
    };
    const QString folder = start.path();
    const struct {
        QStringList args;
        int status;
        QString told;
    } mistakes[] = {
        {{"copy-to-server", "--folder", folder}, 2, "иска низа за връзка"},
        {{"copy-to-server", "--folder", folder, "host=a", "dbname=b"}, 2, "иска низа за връзка"},
        {{"copy-to-server", "--folder", folder, "host=db dbname=firm password=secret"},
         2,
         "паролата не се пази"},
        {{"copy-to-server", "--folder", folder, "postgresql://office:secret@db/firm"},
         2,
         "паролата не се пази"},
        {{"copy-to-server", "--folder", folder, "host=/no/such/socket/dir dbname=firm"},
         1,
         "Няма връзка със сървъра /no/such/socket/dir/firm"},
    };
    for (const auto& m : mistakes) {
        const ExportCommand::Result r = command(m.args);
        EXPECT_EQ(r.status, m.status) << m.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(m.told)) << r.err.toStdString();
        // A refused command prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(settingFile()));
    // None of the refused commands wrote a setting file or any table on the target.
    EXPECT_EQ(ServerView(target.connectionString()).tables(), QStringList());

    const ExportCommand::Result done =
        command({"copy-to-server", "--folder", folder, target.connectionString()});
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    const QString out = QString::fromUtf8(done.out);
    // The number of customer records in the files, as the report is expected to state it.
    const QString customers = QString::number(
        start.rows("customer.db", "SELECT count(*) FROM customer").value(0).toInt());
    for (const QString& line :
         {QStringLiteral("е копирана на сървъра %1:")
              .arg(ServerSetting::parse(target.connectionString(), "test").name()),
          QStringLiteral("  КЛИЕНТИ (customer.db): %1 запис").arg(customers),
          QStringLiteral("  издадени документи: 2\n"),
          QStringLiteral("(файлът \"%1\")").arg(settingFile()),
          QStringLiteral("остават, както бяха, отбелязани като преместени (файлът \"%1\")")
              .arg(start.dbFile(ServerSetting::kMovedFileName))})
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();

    // After a successful move the folder names a server, so a second copy is refused with status
    // 1.
    const ExportCommand::Result again =
        command({"copy-to-server", "--folder", folder, target.connectionString()});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("вече работи със сървър")) << again.err.toStdString();
}

}  // namespace
