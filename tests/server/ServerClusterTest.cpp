/*
 * Checks the test helpers for a throw-away PostgreSQL server: scratch databases, the editing of
 * connection strings, and the kill and restart pair. The local Connection opens a named QPSQL
 * connection through openServerConnection and removes that name again when it goes out of scope.
 * Its exec fails the test on a bad statement, and column throws instead. databaseNames opens its
 * own short-lived connection on each call, so every check reads the catalogue as it is at that
 * moment.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "support/Printers.h"
#include "support/ScopedEnv.h"
#include "support/TestServer.h"

namespace {

// Closes and forgets a QPSQL connection at the end of a scope.
class Connection {
public:
    // On failure the name is removed before throwing, because the destructor never runs for a
    // constructor that throws and the name would stay registered.
    Connection(const QString& name, const QString& connectionString) : name_(name) {
        const QString error = openServerConnection(name, connectionString);
        if (!error.isEmpty()) {
            QSqlDatabase::removeDatabase(name);
            throw std::runtime_error("cannot connect: " + error.toStdString());
        }
    }
    ~Connection() { QSqlDatabase::removeDatabase(name_); }
    // Copies are forbidden because each copy's destructor would remove the same connection name.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The false asks Qt for the connection already registered under the name without opening it
    // again.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    // Runs a statement; the test fails with the server's words when it does not.
    void exec(const QString& sql) const {
        QSqlQuery query(db());
        // A fatal assertion here returns only from exec, not from the calling test, so the test
        // goes on after a failed statement.
        ASSERT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }

    // Gives the first column of each row as text, in the order the server returns them. It throws
    // rather than asserting because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    QStringList column(const QString& sql) const {
        QSqlQuery query(db());
        if (!query.exec(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

private:
    QString name_;
};

QStringList databaseNames() {
    // The name "server" can be reused on every call because the previous call's Connection has
    // already removed it.
    Connection server(QStringLiteral("server"), testServerConnectionString());
    return server.column(QStringLiteral("SELECT datname FROM pg_database"));
}

TEST(ScratchDatabase, IsAFreshDatabaseOfItsOwnAndIsDroppedEvenWhileStillInUse) {
    // Held in an optional so that reset() can drop the first database partway through, while `a`
    // is still connected to it.
    std::optional<ScratchDatabase> first(std::in_place);
    ScratchDatabase second;
    EXPECT_NE(first->name(), second.name());
    EXPECT_TRUE(databaseNames().contains(first->name()));

    Connection a(QStringLiteral("a"), first->connectionString());
    Connection b(QStringLiteral("b"), second.connectionString());
    EXPECT_EQ(a.column(QStringLiteral("SELECT current_database()")), QStringList{first->name()});
    a.exec(QStringLiteral("CREATE TABLE goods (name text)"));
    // The count comes back as text, so a table made in the first database shows as "0" in the
    // second.
    EXPECT_EQ(b.column(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'goods'")),
              QStringList{QStringLiteral("0")});

    // `a` is still connected when its database is dropped.
    const QString droppedName = first->name();
    // The test expects the drop to succeed even though connection `a` is still open.
    first.reset();
    EXPECT_FALSE(databaseNames().contains(droppedName));
    EXPECT_TRUE(databaseNames().contains(second.name()));
}

TEST(ScratchDatabase, WithoutATestServerSaysHowToGetOne) {
    ScopedEnv noServer("QM_TEST_SERVER", nullptr);
    try {
        ScratchDatabase scratch;
        // Reached only when the constructor did not throw.
        FAIL() << "made " << scratch.name().toStdString() << " without a server";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "QM_TEST_SERVER is not set: run the tests with scripts/test.sh, which starts "
                     "a throw-away PostgreSQL server");
    }
}

TEST(ScratchDatabase, ConnectionOptionIsSetAndTheOthersKeptAsWritten) {
    struct Case {
        const char* in;
        const char* key;
        const char* value;
        const char* out;
    };
    // Worked cases: the key already in the string is removed and written at the end ("dbname =
    // postgres" with spaces goes too). A value with a space or a quote is quoted, with \' inside
    // it. An empty value becomes ''.
    const Case cases[] = {
        {"host=/tmp/s user=postgres dbname=postgres", "dbname", "qm_test_1",
         "host=/tmp/s user=postgres dbname=qm_test_1"},
        {"dbname = postgres  host='/a b' user=x", "dbname", "d", "host='/a b' user=x dbname=d"},
        {"host=h password='it\\'s' sslmode=require", "user", "o'k x",
         "host=h password='it\\'s' sslmode=require user='o\\'k x'"},
        {"host=h", "password", "", "host=h password=''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withConnectionOption(c.in, c.key, c.value), c.out) << c.in;
    // A URI-style string and an unclosed quote are both refused with an exception.
    EXPECT_THROW(withConnectionOption("postgresql://h/db", "dbname", "d"), std::runtime_error);
    EXPECT_THROW(withConnectionOption("host='/a", "dbname", "d"), std::runtime_error);
}

// What the crash tests of the registers rely on: after killTestServer() the server is gone the
// hard way, and after restartTestServer() it is back with what was committed and nothing else.
TEST(TestServer, KillIsACrashAndRestartRecoversOnlyTheCommittedRows) {
    ScratchDatabase scratch;
    QFile log(qEnvironmentVariable("QM_TEST_SERVER_DIR") + QStringLiteral("/server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    // The log's size is noted here so that only the lines written after the crash are searched.
    const qint64 logBeforeCrash = log.size();
    {
        Connection desk(QStringLiteral("desk"), scratch.connectionString());
        desk.exec(QStringLiteral("CREATE TABLE documents (number integer)"));
        desk.exec(QStringLiteral("INSERT INTO documents VALUES (1)"));
        // Row 2 goes in inside an open transaction and is never committed.
        ASSERT_TRUE(desk.db().transaction());
        desk.exec(QStringLiteral("INSERT INTO documents VALUES (2)"));
        ASSERT_EQ(desk.column(QStringLiteral("SELECT count(*) FROM documents")),
                  QStringList{QStringLiteral("2")});

        killTestServer();

        QSqlQuery query(desk.db());
        // After the kill the old connection fails, and a new one throws from the Connection
        // constructor.
        EXPECT_FALSE(query.exec(QStringLiteral("SELECT 1")));
        EXPECT_THROW(Connection(QStringLiteral("late"), scratch.connectionString()),
                     std::runtime_error);
    }

    // desk was removed when the block closed, before the server comes back.
    restartTestServer();

    Connection again(QStringLiteral("again"), scratch.connectionString());
    // Only row 1 comes back: row 2's transaction was never committed.
    EXPECT_EQ(again.column(QStringLiteral("SELECT number FROM documents")),
              QStringList{QStringLiteral("1")});
    // A clean stop would have left nothing to recover.
    ASSERT_TRUE(log.seek(logBeforeCrash));
    EXPECT_TRUE(log.readAll().contains("not properly shut down"));
}

}  // namespace
