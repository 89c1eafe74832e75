// Moving a firm from its start folder to a server: what the desk sees afterwards, and what is
// refused with the server database left as it was.

#include "document/DocumentJson.h"
#include "document/InvoiceRun.h"
#include "exports/CopyToServer.h"
#include "exports/ExportCommand.h"
#include "platform/AppError.h"
#include "print/DocumentRecord.h"
#include "print/NumberCommit.h"
#include "print/PaymentBook.h"
#include "registers/RegisterTable.h"
#include "registers/Registers.h"
#include "registers/ServerSetting.h"
#include "registers/StartFolder.h"
#include "support/FileMode.h"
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
    RegisterTable table;
    table.open(dbFolder, fileName);
    QStringList records;
    for (int row = 0; row < table.rowCount(); ++row) {
        table.moveToRow(row);
        QStringList values;
        for (int c = 0; c < table.fieldCount(); ++c) {
            const RegisterField& field = table.fieldAt(c);
            values << field.name + u'=' +
                          (field.kind == RegisterField::Kind::Picture
                               ? QString::fromLatin1(table.picture(field.name).toHex())
                               : table.text(field.name));
        }
        records << values.join(u'|');
    }
    return records;
}

// What the document record keeps of a document, as one comparable text.
QString issuedText(const IssuedDocument& d) {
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
    explicit ServerView(const QString& connectionString)
        : name_(QStringLiteral("copy-test-view-%1").arg(++views)) {
        const QString failure = openServerConnection(name_, connectionString);
        if (!failure.isEmpty())
            throw std::runtime_error("cannot reach the test server: " + failure.toStdString());
    }
    ~ServerView() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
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
    QStringList tables() const {
        return rows(
            "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
            "ORDER BY tablename");
    }
    QStringList everything() const {
        QStringList all;
        for (const QString& table : tables())
            all << table << rows("SELECT * FROM \"" + table + "\" ORDER BY 1");
        return all;
    }

private:
    static inline int views = 0;
    QString name_;
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of every file in the start folder's DB, by name.
QMap<QString, QByteArray> folderBytes(const QString& dbFolder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& f : QDir(dbFolder).entryInfoList(QDir::Files))
        files.insert(f.fileName(), fileBytes(f.filePath()));
    return files;
}

class CopyToServerTest : public ::testing::Test {
protected:
    CopyToServerTest() {
        start.addCustomer("Алфа Трейд ЕООД", "BG123456789", "София, ул. \"Шипка\" 3");
        start.addGoods("1001", "Тонер касета", "бр.", "12", "37.50");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
    }
    QString counter() const {
        return start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\" WHERE rowid = 1").value(0);
    }
    // Issues invoice `number` ("0000000042"), the counter standing at the one before.
    void issue(const QString& number, const QString& customer) {
        Document& d = run.document();
        d = Document();
        d.number = number;
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::PayableHome, "45.00");
        d.articleRows = {{"Пор. №", "Наименование"}, {"1", "Тонер касета", "бр.", "1"}};
        d.logo = QByteArray("BM\0\1logo", 8);
        d.markAmounts("EUR", "BGN");
        run.startNewDocument(
            QStringLiteral("%1").arg(number.toLongLong() - 1, 10, 10, QChar(u'0')));
        CommitNumber(run, "EInvFirm1_" + number + ".bmp", "EInvFirm1_" + number + ".pdf");
    }
    // Two invoices, 42 and 43, in the folder's own record.
    void issueTwo() {
        issue("0000000042", "Алфа");
        issue("0000000043", "Бета");
        ASSERT_EQ(counter(), "0000000043");
    }
    QString settingFile() const { return QDir(start.path()).filePath(ServerSetting::kFileName); }

    StartFolder start{StartFolder::Engine::Files};
    InvoiceRun run{start.path()};
    ScratchDatabase target;
};

TEST_F(CopyToServerTest, TheDeskWorksOnTheServerWithTheSameRegistersAndRecord) {
    issueTwo();
    QMap<QString, QStringList> registers;
    for (const Registers::Info& r : Registers::all())
        registers.insert(r.fileName, registerContents(start.dbFolder(), r.fileName));
    QList<qint64> ids;
    QStringList documents;
    {
        const DocumentRecord record(start.dbFolder());
        for (const char* number : {"0000000042", "0000000043"}) {
            const auto found = record.find(1, IssuedDocument::Series::Invoice, number);
            ASSERT_TRUE(found) << number;
            ids << found->id;
            documents << issuedText(record.load(found->id));
        }
    }
    {
        // A payment, which the copy takes along with its link.
        DocumentRecord record(start.dbFolder());
        RecordPayments::Payment p;
        p.document = ids[0];
        p.amount = Amount::read("20");
        p.paidOn = QDate(2026, 3, 25);
        PaymentBook(record).pay(p, QDate(2026, 3, 26));
    }
    const QString head = DocumentRecord(start.dbFolder()).verifyChain().head;
    const QMap<QString, QByteArray> files = folderBytes(start.dbFolder());

    const CopiedFirm copied = CopyToServer(start.path(), target.connectionString());

    EXPECT_EQ(copied.documents, 2);
    ASSERT_EQ(copied.registers.size(), Registers::all().size());
    for (const CopiedFirm::Register& r : copied.registers)
        EXPECT_EQ(r.records, registers.value(r.fileName).size()) << r.fileName.toStdString();
    EXPECT_EQ(QString::fromUtf8(fileBytes(settingFile())).trimmed(), target.connectionString());
    EXPECT_EQ(folderBytes(start.dbFolder()), files);
    EXPECT_EQ(fileMode(settingFile()), 0600);  // it names the firm's server and login

    // The folder now names the server: the same program reads the same records and documents.
    ASSERT_TRUE(ServerSetting::forStartFolder(start.path()));
    for (const Registers::Info& r : Registers::all())
        EXPECT_EQ(registerContents(start.dbFolder(), r.fileName), registers.value(r.fileName))
            << r.fileName.toStdString();
    {
        const DocumentRecord record(start.dbFolder());
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(issuedText(record.load(ids[i])), documents[i]);
        // The chain came along: the server's engine gives the same hashes as the file's.
        const RecordChain::Verdict chain = record.verifyChain();
        EXPECT_TRUE(chain.intact) << chain.reason.toStdString();
        EXPECT_EQ(chain.head, head);
        EXPECT_EQ(chain.head.size(), 64);
        EXPECT_EQ(chain.payments, 1);
    }
    ServerView server(target.connectionString());
    EXPECT_EQ(server.rows("SELECT count(*) FROM logos"), QStringList{"1"});

    // The next issue, now on the server, takes the next number under a new id.
    issue("0000000044", "Гама");
    EXPECT_EQ(server.rows("SELECT \"Фактура №\" FROM \"Firm\" WHERE rowid = 1"),
              QStringList{"0000000044"});
    const QStringList numbers = server.rows("SELECT id, number FROM documents ORDER BY id");
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(numbers[2].section(u'|', 1), "0000000044");
    EXPECT_GT(numbers[2].section(u'|', 0, 0).toLongLong(), std::max(ids[0], ids[1]));
    EXPECT_EQ(DocumentRecord(start.dbFolder()).verifyChain().links, 3);
    // The folder's own files were not written by that issue either.
    EXPECT_EQ(folderBytes(start.dbFolder()), files);
}

TEST_F(CopyToServerTest, ADatabaseThatHoldsAnyTableIsRefusedAndKeptAsItWas) {
    issueTwo();
    CopyToServer(start.path(), target.connectionString());
    ServerView server(target.connectionString());
    const QStringList before = server.everything();

    StartFolder another{StartFolder::Engine::Files};
    try {
        CopyToServer(another.path(), target.connectionString());
        ADD_FAILURE() << "a second copy into the same database was made";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("вече съдържа данни")) << e.message().toStdString();
        // Some of the tables found are named.
        EXPECT_TRUE(e.message().contains("customer")) << e.message().toStdString();
    }
    EXPECT_EQ(server.everything(), before);
    EXPECT_FALSE(QFileInfo::exists(QDir(another.path()).filePath(ServerSetting::kFileName)));

    // Any table at all, not only the program's own.
    ScratchDatabase other;
    ServerView otherView(other.connectionString());
    otherView.rows("CREATE TABLE notes (line text)");
    EXPECT_THROW(CopyToServer(another.path(), other.connectionString()), AppError);
    EXPECT_EQ(otherView.tables(), QStringList{"notes"});
}

TEST_F(CopyToServerTest, ABrokenFolderLeavesTheDatabaseEmptyAndTheFolderAsItWas) {
    issueTwo();
    const QByteArray record = fileBytes(start.dbFile("documents.db"));
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    };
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
             overwrite(s.dbFile("documents.db"), record);
             onRecord(s.dbFile("documents.db"),
                      {"INSERT INTO document_texts (id, document) VALUES (99, '{}')"});
         },
         "document_texts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
        EXPECT_EQ(ServerView(empty.connectionString()).tables(), QStringList());
        EXPECT_EQ(folderBytes(broken.dbFolder()), files);
        EXPECT_FALSE(QFileInfo::exists(QDir(broken.path()).filePath(ServerSetting::kFileName)));
    }
}

TEST_F(CopyToServerTest, AFolderWithoutRecordGetsAnEmptyOneOnTheServerAndNoFile) {
    const CopiedFirm copied = CopyToServer(start.path(), target.connectionString());
    EXPECT_EQ(copied.documents, 0);
    EXPECT_FALSE(QFileInfo::exists(start.dbFile("documents.db")));
    issue("0000000042", "Алфа");
    EXPECT_EQ(ServerView(target.connectionString()).rows("SELECT id, number FROM documents"),
              QStringList{"1|0000000042"});
}

TEST_F(CopyToServerTest, AFolderAlreadyOnAServerIsRefusedBeforeAnythingIsRead) {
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
    EXPECT_EQ(ServerView(target.connectionString()).tables(), QStringList());
    EXPECT_EQ(fileBytes(settingFile()), elsewhere);
}

TEST_F(CopyToServerTest, TheCommandTellsWhatWasCopiedAndRefusesMistakes) {
    issueTwo();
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
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(settingFile()));
    EXPECT_EQ(ServerView(target.connectionString()).tables(), QStringList());

    const ExportCommand::Result done =
        command({"copy-to-server", "--folder", folder, target.connectionString()});
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    const QString out = QString::fromUtf8(done.out);
    const QString customers = QString::number(
        start.rows("customer.db", "SELECT count(*) FROM customer").value(0).toInt());
    for (const QString& line :
         {QStringLiteral("е копирана на сървъра %1:")
              .arg(ServerSetting::parse(target.connectionString(), "test").name()),
          QStringLiteral("  КЛИЕНТИ (customer.db): %1 запис").arg(customers),
          QStringLiteral("  издадени документи: 2\n"),
          QStringLiteral("(файлът \"%1\")").arg(settingFile()),
          QStringLiteral("остават, както бяха")})
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();

    const ExportCommand::Result again =
        command({"copy-to-server", "--folder", folder, target.connectionString()});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("вече работи със сървър")) << again.err.toStdString();
}

}  // namespace
