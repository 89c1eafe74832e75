#include "support/TestServer.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

namespace {

QString requiredEnv(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(
            std::string(name) +
            " is not set: run the tests with scripts/test.sh, which starts a throw-away PostgreSQL "
            "server");
    return value;
}

QString quotedOptionValue(const QString& value) {
    if (!value.isEmpty() && !value.contains(QRegularExpression(QStringLiteral("[\\s'\\\\]"))))
        return value;
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// A private connection name, so that nothing a test opens itself is touched.
QString adminConnectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("qm_scratch_admin_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs one statement on the maintenance database; returns the error text, empty on success.
QString runOnServer(const QString& sql) {
    const QString connection = adminConnectionName();
    QString error = openServerConnection(connection, testServerConnectionString());
    if (error.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        if (!query.exec(sql))
            error = query.lastError().text();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

QString uniqueDatabaseName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("qm_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void runControl(const QString& command) {
    const QString script = requiredEnv("QM_TEST_SERVER_CONTROL");
    const QString dir = requiredEnv("QM_TEST_SERVER_DIR");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(script, {command, dir});
    const bool finished = process.waitForFinished(180000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 %2 %3 failed: %4 %5")
                                     .arg(script, command, dir, process.errorString(), output)
                                     .toStdString());
}

}  // namespace

QString testServerConnectionString() {
    return requiredEnv("QM_TEST_SERVER");
}

QString withConnectionOption(const QString& connectionString, const QString& key,
                             const QString& value) {
    // libpq's form: key = value pairs apart by spaces; a value may be in single quotes, and a
    // backslash takes the next character as it is.
    QStringList kept;
    const qsizetype n = connectionString.size();
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < n && connectionString[i].isSpace())
            ++i;
    };
    for (skipSpace(); i < n; skipSpace()) {
        const qsizetype start = i;
        while (i < n && connectionString[i] != u'=' && !connectionString[i].isSpace())
            ++i;
        const QString name = connectionString.mid(start, i - start);
        skipSpace();
        if (name.isEmpty() || i >= n || connectionString[i] != u'=')
            throw std::runtime_error("not a key=value connection string: " +
                                     connectionString.toStdString());
        ++i;
        skipSpace();
        const bool quoted = i < n && connectionString[i] == u'\'';
        if (quoted)
            ++i;
        for (; i < n; ++i) {
            const QChar c = connectionString[i];
            if (c == u'\\') {
                ++i;
            } else if (quoted ? c == u'\'' : c.isSpace()) {
                break;
            }
        }
        if (quoted) {
            if (i >= n)
                throw std::runtime_error("unterminated quote in the connection string: " +
                                         connectionString.toStdString());
            ++i;
        }
        if (name != key)
            kept << connectionString.mid(start, i - start);
    }
    kept << key + u'=' + quotedOptionValue(value);
    return kept.join(u' ');
}

QString openServerConnection(const QString& connectionName, const QString& connectionString) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // The driver adds the connect options to its libpq string (';' read as a space) and leaves out
    // host, user and dbname when they are empty, so libpq gets this string exactly as written.
    db.setConnectOptions(connectionString);
    if (db.open())
        return {};
    const QString error = db.lastError().text();
    return error.isEmpty() ? QStringLiteral("the QPSQL driver is not available") : error;
}

ScratchDatabase::ScratchDatabase() : name_(uniqueDatabaseName()) {
    const QString server = testServerConnectionString();
    // template0 needs no one else to stay off it, so tests running side by side do not collide.
    const QString error = runOnServer(
        QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
    if (!error.isEmpty())
        throw std::runtime_error(QStringLiteral("cannot create the test database %1 on %2: %3")
                                     .arg(name_, server, error)
                                     .toStdString());
    connectionString_ = withConnectionOption(server, QStringLiteral("dbname"), name_);
}

ScratchDatabase::~ScratchDatabase() {
    // FORCE ends the connections a test left open; a destructor must not throw, and a database left
    // behind goes with the throw-away server.
    try {
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
    } catch (...) {
    }
}

void killTestServer() {
    runControl(QStringLiteral("kill"));
}

void restartTestServer() {
    runControl(QStringLiteral("restart"));
}
