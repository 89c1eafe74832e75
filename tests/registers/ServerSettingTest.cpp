// The server setting ("server.txt"), signing in to the server, and a server that cannot be
// reached or goes away while a register is open.

#include "StartFolder.h"
#include "core/platform/AppError.h"
#include "core/platform/BoundedRead.h"
#include "core/platform/LineFile.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/SeedRegisters.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerSchema.h"
#include "core/registers/ServerSetting.h"
#include "core/registers/SqlStatement.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Options = QList<QPair<QString, QString>>;

TEST(ServerSetting, ReadsKeyValuePairsAndUris) {
    struct Case {
        const char* text;
        Options options;
    } cases[] = {
        {"host=db.local dbname=quillmar user=office",
         {{"host", "db.local"}, {"dbname", "quillmar"}, {"user", "office"}}},
        {"  host = db.local\n sslmode=verify-full  ",
         {{"host", "db.local"}, {"sslmode", "verify-full"}}},
        {"dbname='Фирма \\'Алфа\\' ООД' application_name=a\\ b",
         {{"dbname", "Фирма 'Алфа' ООД"}, {"application_name", "a b"}}},
        {"postgresql://office@db.local:5433/quillmar?sslmode=require&connect_timeout=5",
         {{"dbname", "quillmar"},
          {"user", "office"},
          {"port", "5433"},
          {"host", "db.local"},
          {"sslmode", "require"},
          {"connect_timeout", "5"}}},
        {"postgres://%2Fvar%2Frun%2Fpostgresql/%D1%84%D0%B8%D1%80%D0%BC%D0%B0",
         {{"dbname", "фирма"}, {"host", "/var/run/postgresql"}}},
        {"postgresql://[::1]:5432/q", {{"dbname", "q"}, {"port", "5432"}, {"host", "::1"}}},
    };
    for (const Case& c : cases) {
        const ServerSetting setting = ServerSetting::parse(QString::fromUtf8(c.text), "t");
        EXPECT_EQ(setting.options(), c.options) << c.text;
        // What libpq is handed reads back as the same options.
        EXPECT_EQ(ServerSetting::parse(setting.connectionString(), "t").options(), c.options)
            << c.text;
    }
    EXPECT_EQ(ServerSetting::parse("host=db.local port=5433 dbname=q", "t").name(),
              "db.local:5433/q");
    EXPECT_EQ(ServerSetting::parse("user=office", "t").name(), "localhost/office");
}

TEST(ServerSetting, RefusesPasswordsAndWhatLibpqWouldMisread) {
    struct Case {
        const char* text;
        const char* saying;
    } cases[] = {
        {"", "празен"},
        {"host=a password=secret", ".pgpass"},
        {"postgresql://office:secret@db.local/q", ".pgpass"},
        {"host=a dbname", "име=стойност"},
        {"=a", "име=стойност"},
        {"dbname='unclosed", "кавички"},
        {"dbname=a;b", "\";\""},
        {"postgresql://a,b/q", "един сървър"},
        // One key rule for both forms: libpq would read these keys as "password".
        {"postgresql://db.local/q?password%20=secret", "\"password \""},
        {"postgresql://db.local/q?%20password=secret", "\" password\""},
        {"postgresql://db.local/q?pass%0Aword=secret", "име на параметър"},
        {"postgresql://db.local/q?%70assword=secret", ".pgpass"},
        {"postgresql://db.local/q?ssl-mode=require", "\"ssl-mode\""},
        // libpq takes the last of a repeated key; the person is asked for the first server.
        {"host=server.firm.lan dbname=quillmar user=deska host=/run/other dbname=other "
         "user=someone",
         "параметърът host е даден повече от веднъж"},
        {"dbname=q user=deska user=someone", "параметърът user е даден повече от веднъж"},
        {"postgresql://deska@server.firm.lan/quillmar?host=/run/other", "повече от веднъж"},
        {"postgresql://deska@server.firm.lan/quillmar?dbname=other", "повече от веднъж"},
        // libpq connects to hostaddr; the person is shown host.
        {"host=server.firm.lan hostaddr=203.0.113.9 dbname=q", "hostaddr=203.0.113.9"},
    };
    for (const Case& c : cases) {
        try {
            ServerSetting::parse(QString::fromUtf8(c.text), "C:/start/server.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.saying)) &&
                        e.message().contains("C:/start/server.txt"))
                << c.text << ": " << e.message().toStdString();
        }
    }
}

TEST(ServerSetting, OnlyAFolderWithServerTxtIsOnAServer) {
    TempFolder start;
    EXPECT_FALSE(ServerSetting::forStartFolder(start.path()));
    start.write("server.txt", "host=/nowhere dbname=q\n");
    const auto setting = ServerSetting::forRegisterFolder(start.file("DB"));
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->option("dbname"), "q");
}

TEST(ServerSetting, AServerTxtLargerThanASettingsFileIsRefusedNamingIt) {
    TempFolder start;
    start.write("server.txt", "host=/nowhere dbname=q" + QByteArray(kSmallFileLimit, ' '));
    try {
        ServerSetting::forStartFolder(start.path());
        ADD_FAILURE() << "read whole";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(start.file("server.txt")) && e.message().contains("KB"))
            << e.message().toStdString();
    }
}

// A FIFO at the name of a settings file would hold the start up for ever; such a file is read
// only when it is a plain file. A writer keeps the FIFO open for a moment and then goes, so a
// reading that waited for it would end with the writer's text accepted.
TEST(ServerSetting, AFifoAsASettingsFileIsRefusedAtOnce) {
    TempFolder start;
    const struct {
        const char* name;
        std::function<void(const QString& start)> read;
    } files[] = {
        {"server.txt", [](const QString& folder) { ServerSetting::forStartFolder(folder); }},
        {"Emem.txt", [](const QString& folder) { LineFile::read(folder + "/Emem.txt"); }},
    };
    for (const auto& f : files) {
        const QString path = start.file(f.name);
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR);
        ASSERT_GE(writer, 0);
        ASSERT_GT(::write(writer, "host=/nowhere dbname=q\n", 23), 0);
        std::thread closing([writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::close(writer);
        });
        try {
            f.read(start.path());
            ADD_FAILURE() << f.name << " read from a FIFO";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("не е обикновен файл")) << e.message().toStdString();
        }
        closing.join();
        QFile::remove(path);
    }
}

// A server that is not there: the register and the record say which server, and nothing opens.
TEST(ServerSetting, AnUnreachableServerIsNamed) {
    TempFolder start;
    start.write("server.txt",
                "host=" + start.file("no-socket-here").toUtf8() + " dbname=firm connect_timeout=2");
    RegisterTable table;
    try {
        table.open(start.file("DB"), "stock.db");
        FAIL() << "opened";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(start.file("no-socket-here") + "/firm") &&
                    e.message().contains("server.txt"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(table.isOpen());
}

// The declared column types of a register go to the server as comments. Such a type is any text
// another tool wrote into the file; it stays text on a server that still reads backslashes in
// plain string constants.
TEST(ServerSchemaCopy, ADeclaredTypeStaysTextWhateverTheServerMakesOfBackslashes) {
    TempFolder start;
    seedRegisters(start.path(), QStringLiteral(QM_MEDIUM_DB_DIR));
    const QString hostile = "TEXT\\'; CREATE TABLE injected (x int); --";
    {
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "hostile-type");
        file.setDatabaseName(start.file("DB/currency.db"));
        ASSERT_TRUE(file.open());
        QSqlQuery q(file);
        QString type = hostile;
        ASSERT_TRUE(
            q.exec("ALTER TABLE currency ADD COLUMN hostile \"" + type.replace('"', "\"\"") + "\""))
            << q.lastError().text().toStdString();
        file.close();
    }
    QSqlDatabase::removeDatabase("hostile-type");

    ScratchDatabase database;
    ASSERT_EQ(openServerConnection("old-strings", database.connectionString()), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("old-strings");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SET standard_conforming_strings = off"));
        const auto failed = [](const QString& reason) { return AppError(reason); };
        runStatement(db, "BEGIN", {}, failed);
        ServerSchema::copyRegisters(start.file("DB"), db, database.name());
        runStatement(db, "COMMIT", {}, failed);
        ASSERT_TRUE(q.exec("SELECT count(*) FROM pg_tables WHERE tablename = 'injected'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        ASSERT_TRUE(
            q.exec("SELECT col_description('currency'::regclass, attnum) FROM "
                   "pg_attribute WHERE attrelid = 'currency'::regclass AND "
                   "attname = 'hostile'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), hostile);
        db.close();
    }
    QSqlDatabase::removeDatabase("old-strings");
}

// The server asks for a password: the person is asked, a wrong one is asked again, the right
// one is kept for the run and never written anywhere.
TEST(ServerSignIn, AsksForThePasswordUntilTheServerTakesIt) {
    ScratchDatabase database;
    {
        const QString name = "sign-in-admin";
        ASSERT_EQ(openServerConnection(name, database.connectionString()), QString());
        QSqlDatabase admin = QSqlDatabase::database(name);
        QSqlQuery q(admin);
        ASSERT_TRUE(
            q.exec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                   "'qm_password_user') THEN CREATE ROLE qm_password_user LOGIN; END IF; "
                   "END $$"));
        ASSERT_TRUE(q.exec("ALTER ROLE qm_password_user PASSWORD 'тайна 1'"));
        admin.close();
    }
    QSqlDatabase::removeDatabase("sign-in-admin");
    const ServerSetting setting = ServerSetting::parse(
        withConnectionOption(database.connectionString(), "user", "qm_password_user"), "t");

    ServerConnection::forgetPasswords();
    {
        ScriptedDialogs dialogs;
        dialogs.expectPassword("wrong");
        dialogs.expectPassword("тайна 1");
        ServerConnection::signIn(setting, dialogs);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_TRUE(dialogs.shown()[1].text.contains("не е приета"));
        for (const auto& shown : dialogs.shown())
            EXPECT_TRUE(shown.text.contains("потребителя \"qm_password_user\""))
                << shown.text.toStdString();
    }
    // Kept in memory: the next connection asks nothing.
    QSqlDatabase db = ServerConnection::open(setting, "kept-password");
    EXPECT_TRUE(db.isOpen());
    // The administrator sees the program and the desk among the server's connections.
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT current_setting('application_name')") && q.next());
        EXPECT_EQ(q.value(0).toString(),
                  QCoreApplication::applicationName() + " @ " + QSysInfo::machineHostName());
    }
    ServerConnection::close(db);

    ServerConnection::forgetPasswords();
    ScriptedDialogs cancelled;
    cancelled.expectPassword(std::nullopt);
    try {
        ServerConnection::signIn(setting, cancelled);
        FAIL() << "signed in without a password";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(setting.name())) << e.message().toStdString();
    }
}

// The server ends the register's connection while a change is being saved: the change is said
// not to be written, nothing of it is, and the next change works on a new connection.
TEST(ServerConnectionLost, AChangeIsNotShownAsDoneAndTheNextOneReconnects) {
    StartFolder folder(StartFolder::Engine::Server);
    folder.addGoods("A1", "Болт", "бр.", "10", "0.5");
    RegisterTable table;
    table.open(folder.dbFolder(), "stock.db");
    table.setText("К-во", "7");
    folder.exec("stock.db",
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                "current_database() AND pid <> pg_backend_pid()");
    try {
        table.post();
        FAIL() << "posted on a closed connection";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("нищо от нея не е записано")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(ServerSetting::forStartFolder(folder.path())->name()))
            << e.message().toStdString();
    }
    EXPECT_EQ(folder.rows("stock.db", "SELECT \"К-во\" FROM stock"), QStringList{"10"});
    table.cancel();
    table.refresh();
    table.setText("К-во", "8");
    table.post();
    EXPECT_EQ(folder.rows("stock.db", "SELECT \"К-во\" FROM stock"), QStringList{"8"});

    // A search on a lost connection names the server too, and the next one reconnects.
    const auto endConnections = [&] {
        folder.exec("stock.db",
                    "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                    "current_database() AND pid <> pg_backend_pid()");
    };
    endConnections();
    try {
        table.readForSearch("Пор. №");
        ADD_FAILURE() << "read a column on a closed connection";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("прекъсна")) << e.message().toStdString();
    }
    EXPECT_TRUE(table.locate("Мярка", "бр"));
}

// A login the server's administrator set up wrongly, or a table that is gone, is a refusal that
// names the table and the login, not a lost connection; the server's own codes for a connection
// that ended or could not be made are lost connections, whatever their text says.
TEST(ServerRefusal, IsToldApartFromALostConnectionByItsCode) {
    StartFolder folder(StartFolder::Engine::Server);
    const QString login = QStringLiteral("qm_refused_%1").arg(QCoreApplication::applicationPid());
    folder.exec("stock.db", QStringLiteral("CREATE ROLE %1 LOGIN").arg(login));
    struct DropRole {
        const StartFolder& folder;
        QString login;
        ~DropRole() { folder.exec("stock.db", "DROP ROLE " + login); }
    } dropRole{folder, login};
    const QString server = ServerSetting::forStartFolder(folder.path())->name();
    const auto messageOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };

    // The desk's login has no privilege on the own firms' table.
    const QString adminSetting = folder.serverConnection();
    TempFolder desk;
    desk.write("server.txt", withConnectionOption(adminSetting, "user", login).toUtf8());
    QDir().mkpath(desk.file("DB"));
    const QString refused = messageOf([&] {
        RegisterTable firms;
        firms.open(desk.file("DB"), "Firm.db");
    });
    // The table the other desk has gone.
    RegisterTable currencies;
    currencies.open(folder.dbFolder(), "currency.db");
    folder.exec("currency.db", "DROP TABLE currency");
    const QString missing = messageOf([&] { currencies.refresh(); });
    for (const auto& [message, told] :
         {std::pair{refused, QStringList{"потребителят \"" + login + "\" няма права върху \"Firm\"",
                                         "42501", "Връзката със сървъра е наред"}},
          std::pair{missing, QStringList{"таблицата \"currency\" не съществува", "42P01"}}}) {
        EXPECT_TRUE(message.contains(server)) << message.toStdString();
        EXPECT_FALSE(message.contains("прекъсна")) << message.toStdString();
        EXPECT_FALSE(message.contains(".db")) << message.toStdString();
        for (const QString& part : told)
            EXPECT_TRUE(message.contains(part)) << part.toStdString() << "\n"
                                                << message.toStdString();
    }

    // The codes alone decide, on a connection that libpq still holds as open.
    QSqlDatabase db =
        ServerConnection::open(*ServerSetting::forStartFolder(folder.path()), "codes");
    const ServerSetting setting = *ServerSetting::forStartFolder(folder.path());
    const struct {
        const char* state;
        bool lost;
    } codes[] = {{"57P01", true},  {"08006", true},  {"08001", true},
                 {"42501", false}, {"42P01", false}, {"23505", false}};
    for (const auto& c : codes) {
        const QString message =
            ServerConnection::failure(
                setting, "таблицата \"stock\"",
                QSqlError("", "ERROR:  something", QSqlError::StatementError, c.state), db)
                .message();
        EXPECT_EQ(message.contains("прекъсна"), c.lost) << c.state << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.state)) << message.toStdString();
    }
    ServerConnection::close(db);
}

}  // namespace
