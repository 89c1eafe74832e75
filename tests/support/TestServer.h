#pragma once

#include <QString>

// The throw-away PostgreSQL server that scripts/test.sh starts for the tests. Its libpq connection
// string is in QM_TEST_SERVER; QM_TEST_SERVER_CONTROL and QM_TEST_SERVER_DIR let a test crash and
// restart it.

// A brand-new database on the test server for one test, dropped afterwards (also while
// connections to it are still open). Throws std::runtime_error when there is no test server, so a
// server test fails instead of passing unseen.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // The server's connection string with dbname set to this database.
    QString connectionString() const { return connectionString_; }
    QString name() const { return name_; }

private:
    QString name_;
    QString connectionString_;
};

// The test server's own connection string (the maintenance database); throws when it is not set.
QString testServerConnectionString();

// libpq's key=value string with one key set to a new value (added when it is not there).
QString withConnectionOption(const QString& connectionString, const QString& key,
                             const QString& value);

// Opens a QPSQL connection under the given name; libpq reads the whole string, so every option
// (host, user, dbname, sslmode, ...) passes through as written. Returns the driver's error text, or
// an empty text when the connection is open.
QString openServerConnection(const QString& connectionName, const QString& connectionString);

// A crash of the whole server (SIGKILL to the postmaster and all its children), and its start on
// the data left behind. Throw std::runtime_error with the control script's output when it fails.
void killTestServer();
void restartTestServer();
