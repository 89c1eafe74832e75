// Damaged register files and logo pictures, met through the register browser as a person meets
// them: a clear message naming the file or the field, the file left exactly as it was, and the
// program going on.

#include "core/document/DocumentTakeTarget.h"
#include "core/document/InvoiceRun.h"
#include "core/platform/ErrorGuard.h"
#include "core/record/NumberCommit.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/registers/RegisterBrowser.h"
#include "gui/registers/RegisterImage.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

class BadRegisterFile : public ::testing::Test {
protected:
    BadRegisterFile() {
        QDir().mkpath(dbFolder());
        for (const char* name :
             {"customer.db", "stock.db", "Details.db", "Firm.db", "currency.db"}) {
            const QString target = dbFile(QString::fromLatin1(name));
            if (!QFile::copy(QStringLiteral(QM_MEDIUM_DB_DIR "/") + QString::fromLatin1(name),
                             target))
                throw std::runtime_error(std::string("cannot copy ") + name);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        dialogs.expectInput(std::nullopt);  // the line table screen asks for the VAT rate
        run_ = std::make_unique<InvoiceRun>(start.path());
        form1 = std::make_unique<LineTableWindow>(start.path(), run_->table(), run_->settings(),
                                                  dialogs);
        taker = std::make_unique<DocumentTakeTarget>(*run_, dialogs);
        form4 = std::make_unique<RegisterBrowser>(start.path(), *taker, dialogs);
        form4->build();
    }

    ~BadRegisterFile() override {
        form4.reset();
        taker.reset();
        form1.reset();
    }

    QString dbFolder() const { return start.file(QStringLiteral("DB")); }
    QString dbFile(const QString& name) const { return QDir(dbFolder()).filePath(name); }

    QByteArray bytesOf(const QString& name) const {
        QFile file(dbFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(dbFile(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + name.toStdString());
    }

    // Statements on a register outside the program's engine; the rows' values joined with "|".
    QStringList sql(const QString& name, const QStringList& statements) const {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("bad-file-test"));
            db.setDatabaseName(dbFile(name));
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            for (const QString& statement : statements) {
                QSqlQuery q(db);
                if (!q.exec(statement))
                    throw std::runtime_error(q.lastError().text().toStdString() + " in " +
                                             statement.toStdString());
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    rows << cells.join(u'|');
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bad-file-test"));
        return rows;
    }

    // Runs one operation of the browser as the program's event guard does; true when it ended
    // without an error box.
    bool run(const std::function<void()>& operation) { return runGuarded(operation); }

    TempFolder start;
    ScriptedDialogs dialogs;
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<LineTableWindow> form1;
    std::unique_ptr<DocumentTakeTarget> taker;
    std::unique_ptr<RegisterBrowser> form4;
};

QByteArray randomBytes(int size) {
    std::mt19937 random(2007);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random());
    return bytes;
}

TEST_F(BadRegisterFile, ADamagedRegisterIsReportedByNameAndLeftAsItIs) {
    QStringList customers;
    for (int i = 0; i < 400; ++i)
        customers << QStringLiteral(
                         "INSERT INTO customer (\"Фирма\", \"Адрес\") VALUES "
                         "('Клиент %1', 'ул. Първа %1, София')")
                         .arg(i);
    sql(QStringLiteral("customer.db"), customers);
    const QByteArray sound = bytesOf(QStringLiteral("customer.db"));
    ASSERT_GT(sound.size(), 8 * 4096);
    QByteArray newerFormat = sound;
    newerFormat[19] = 3;  // a file format this engine does not know how to read

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", sound.left(sound.size() * 3 / 5)},
        {"cut inside its header", sound.left(60)},
        {"not a database", randomBytes(16 * 1024)},
        {"a text file", "Фирма;Адрес\r\nКлиент;София\r\n"},
        {"empty", QByteArray()},
        {"of a newer file format", newerFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("customer.db"), c.bytes);
        const qsizetype errors = dialogs.errors().size();
        dialogs.expectError();
        EXPECT_FALSE(run([&] { form4->openCustomers(); }));
        ASSERT_EQ(dialogs.errors().size(), errors + 1);
        EXPECT_TRUE(dialogs.errors().last().contains(u"customer.db"))
            << dialogs.errors().last().toStdString();
        EXPECT_FALSE(form4->table().isOpen());
        EXPECT_EQ(bytesOf(QStringLiteral("customer.db")), c.bytes) << "the file was changed";
        EXPECT_FALSE(QFile::exists(dbFile(QStringLiteral("customer.db-journal"))));

        // The program goes on: the other registers open as before.
        EXPECT_TRUE(run([&] { form4->openGoods(); }));
        EXPECT_TRUE(form4->table().isOpen());
    }
}

// A register that a newer program made: more fields, another table beside it, a schema version
// of its own. It opens, shows every field, and an edit keeps what this program does not know.
TEST_F(BadRegisterFile, ARegisterOfANewerSchemaOpensAndKeepsWhatItDoesNotKnow) {
    sql(QStringLiteral("customer.db"),
        {QStringLiteral("ALTER TABLE customer ADD COLUMN \"Телефон\" VARCHAR(60)"),
         QStringLiteral("ALTER TABLE customer ADD COLUMN \"Бележки\" MEMO_TEXT"),
         QStringLiteral("CREATE TABLE customer_history (changed TEXT, what TEXT)"),
         QStringLiteral("CREATE INDEX customer_by_phone ON customer (\"Телефон\")"),
         QStringLiteral("PRAGMA user_version = 7"),
         QStringLiteral("INSERT INTO customer (\"Фирма\", \"Телефон\", \"Бележки\") VALUES "
                        "('Вега', '+359 2 123 4567', 'ред 1\nред 2')"),
         QStringLiteral("INSERT INTO customer_history VALUES ('днес', 'нов клиент')")});

    ASSERT_TRUE(run([&] { form4->openCustomers(); }));
    EXPECT_TRUE(form4->table().fieldNames().contains(u"Телефон"));
    EXPECT_EQ(form4->table().text(QStringLiteral("Телефон")), u"+359 2 123 4567");
    ASSERT_TRUE(run([&] {
        form4->table().setText(QStringLiteral("Адрес"), QStringLiteral("Русе"));
        form4->table().post();
    }));
    EXPECT_EQ(
        sql(QStringLiteral("customer.db"),
            {QStringLiteral("SELECT \"Фирма\", \"Адрес\", \"Телефон\", \"Бележки\" FROM "
                            "customer"),
             QStringLiteral("SELECT * FROM customer_history"),
             QStringLiteral("PRAGMA user_version"), QStringLiteral("PRAGMA integrity_check")}),
        (QStringList{QStringLiteral("Вега|Русе|+359 2 123 4567|ред 1\nред 2"),
                     QStringLiteral("днес|нов клиент"), QStringLiteral("7"),
                     QStringLiteral("ok")}));
}

// An operation that names a field the register lacks stops with the field's name before it has
// changed anything in the file.
TEST_F(BadRegisterFile, AMissingFieldStopsTheOperationWithItsNameAndChangesNothing) {
    // Goods without a stock quantity: the take reads the stock before it writes it.
    sql(QStringLiteral("stock.db"),
        {QStringLiteral("ALTER TABLE stock DROP COLUMN \"К-во\""),
         QStringLiteral("INSERT INTO stock VALUES ('1', 'Болт', 'бр', '0.35')")});
    const QByteArray stock = bytesOf(QStringLiteral("stock.db"));
    ASSERT_TRUE(run([&] { form4->openGoods(); }));
    dialogs.expectError();
    child<QToolButton>(form4, "SpeedButton2")->click();  // "Добави": the take
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(u"\"К-во\""))
        << dialogs.errors().first().toStdString();
    EXPECT_EQ(form1->table().dataRows(), 0);
    EXPECT_EQ(bytesOf(QStringLiteral("stock.db")), stock);

    // An own firm without the invoice counter: committing a printed number names it.
    sql(QStringLiteral("Firm.db"), {QStringLiteral("ALTER TABLE Firm DROP COLUMN \"Фактура №\"")});
    const QByteArray firm = bytesOf(QStringLiteral("Firm.db"));
    run_->document().number = QStringLiteral("0000000001");
    dialogs.expectError();
    EXPECT_FALSE(run([&] { CommitNumber(*run_, {}, {}, dialogs); }));
    ASSERT_EQ(dialogs.errors().size(), 2);
    EXPECT_TRUE(dialogs.errors().last().contains(u"\"Фактура №\""))
        << dialogs.errors().last().toStdString();
    EXPECT_FALSE(run_->numberIssued());
    EXPECT_EQ(bytesOf(QStringLiteral("Firm.db")), firm);
}

class BadLogoPicture : public BadRegisterFile {
protected:
    QString picture(const QString& name, const QByteArray& bytes) {
        const QString path = pictures.file(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + name.toStdString());
        return path;
    }
    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    QByteArray storedLogo() const {
        const QStringList rows =
            sql(QStringLiteral("Firm.db"), {QStringLiteral("SELECT hex(\"Лого\") FROM Firm")});
        return rows.isEmpty() ? QByteArray("no record")
                              : QByteArray::fromHex(rows.first().toLatin1());
    }

    TempFolder pictures;
};

// A picture file that is garbage or far too big for a logo: a clear error naming the file, and
// the firm keeps the logo it had.
TEST_F(BadLogoPicture, IsRefusedByNameAndTheOldLogoStays) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(run([&] { form4->openFirmProfile(); }));
    dialogs.expectPicture(picture(QStringLiteral("logo.png"), encoded(logo, "PNG")));
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    ASSERT_TRUE(dialogs.errors().isEmpty());
    const QByteArray old = storedLogo();
    ASSERT_TRUE(old.startsWith("BM"));

    // A bitmap header that promises 200000 x 200000 pixels: gigabytes once decoded.
    QByteArray bomb = encoded(QImage(4, 4, QImage::Format_RGB32), "BMP");
    const qint32 side = 200000;
    std::memcpy(bomb.data() + 18, &side, 4);
    std::memcpy(bomb.data() + 22, &side, 4);
    // 12000 x 12000 pixels: a small file, a picture a metre wide at print resolution, megabytes
    // in every record and on every page.
    QImage vast(12000, 12000, QImage::Format_Mono);
    vast.fill(1);
    const QByteArray png = encoded(logo, "PNG");

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage.bmp", "BM" + randomBytes(5000)},   {"empty.png", QByteArray()},
        {"truncated.png", png.left(png.size() / 2)}, {"bomb.bmp", bomb},
        {"vast.png", encoded(vast, "PNG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype errors = dialogs.errors().size();
        dialogs.expectPicture(picture(QString::fromLatin1(c.name), c.bytes));
        dialogs.expectError();
        emit child<RegisterImage>(form4, "DBImage1")->clicked();
        ASSERT_EQ(dialogs.errors().size(), errors + 1);
        EXPECT_TRUE(dialogs.errors().last().contains(QString::fromLatin1(c.name)))
            << dialogs.errors().last().toStdString();
        // Moving off the record saves nothing, and the stored logo is the old one.
        form4->table().refresh();
        EXPECT_EQ(storedLogo(), old);
        // Should the picture have been taken after all, the next case starts from the old
        // logo again.
        dialogs.expectPicture(picture(QStringLiteral("logo.png"), encoded(logo, "PNG")));
        emit child<RegisterImage>(form4, "DBImage1")->clicked();
    }
}

}  // namespace
