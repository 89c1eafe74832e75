/*
 * Opens and repairs PostgreSQL connections through Qt's QPSQL driver, and turns server errors into
 * messages for the user. signIn keeps making a test connection. When the server asks for a
 * password, it prompts through Dialogs and keeps the answer in a map, keyed by connection string,
 * that lasts for the whole run. open and reconnect use the same map through openWith, so signIn is
 * what supplies a password they can use. lost checks libpq's connection status. failure uses that
 * status and the SQLSTATE to tell a dropped connection from a refusal by the server.
 */
#include "core/registers/ServerConnection.h"

#include "core/platform/Dialogs.h"
#include "core/registers/Libpq.h"
#include "core/registers/SqlStatement.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

#include <QHash>
#include <QSqlDriver>
#include <QVariant>

namespace {

// Passwords the person typed in this run, by connection string.
QHash<QString, QString>& passwords() {
    // The map is static for the whole process. forgetPasswords is the only place it is cleared.
    static QHash<QString, QString> kept;
    return kept;
}

QString driverText(const QSqlError& error) {
    // The server's own text comes first, and the driver's text is used only when that is empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// The states in which the server ended the connection or could not be reached: an
// administrator's shutdown or a crash, and the connection's own failures.
const QStringList kLostStates = {QStringLiteral("57P01"), QStringLiteral("57P02"),
                                 QStringLiteral("57P03"), QStringLiteral("08000"),
                                 QStringLiteral("08001"), QStringLiteral("08003"),
                                 QStringLiteral("08004"), QStringLiteral("08006")};

PGconn* connectionOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // A driver that is not PostgreSQL, or a connection without a handle, gives nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

// The login the connection uses: libpq's, which also knows the one it took by default.
QString loginOf(const ServerSetting& server, const QSqlDatabase& db) {
    const Libpq* pq = Libpq::get();
    PGconn* connection = connectionOf(db);
    // libpq's user is taken when there is a live connection. Otherwise the order is the setting's
    // user option, then PGUSER, then USER. signIn passes an empty QSqlDatabase, so it always takes
    // this fallback.
    if (pq && connection)
        if (const char* user = pq->user(connection); user && *user)
            return QString::fromUtf8(user);
    const QString user = server.option(QStringLiteral("user"));
    return user.isEmpty() ? qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER")) : user;
}

// The table the server's message names ("permission denied for table Firm", "relation \"Firm\"
// does not exist"), or `fallback`.
QString refusedObject(const QString& reason, const QString& fallback) {
    static const QRegularExpression named(
        QStringLiteral("(?:for (?:table|relation|sequence|schema) |relation )\"?([^\"\\s]+)"));
    const QRegularExpressionMatch found = named.match(reason);
    return found.hasMatch() ? found.captured(1) : fallback;
}

// Who the server is told is connecting: the program and the desk, so that the administrator sees
// them among the server's connections. An application_name in "server.txt" comes first.
QString withApplicationName(const ServerSetting& server) {
    const QString name = QStringLiteral("%1 @ %2").arg(QCoreApplication::applicationName(),
                                                       QSysInfo::machineHostName());
    QString quoted = name;
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled
    // again: a'b becomes a\'b.
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return server.connectionString() +
           QStringLiteral(" fallback_application_name='%1'").arg(quoted);
}

// The match is on libpq's English message text.
bool wantsPassword(const QString& text) {
    return text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("password authentication failed"));
}

bool openWith(QSqlDatabase& db, const ServerSetting& server) {
    db.setConnectOptions(withApplicationName(server));
    const auto kept = passwords().constFind(server.connectionString());
    // Without a password kept by signIn, the connection is tried with an empty one.
    db.setPassword(kept != passwords().constEnd() ? *kept : QString());
    if (!db.open())
        return false;
    // Decimals come as the server's text, never through a double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return true;
}

AppError unreachable(const ServerSetting& server, const QString& reason) {
    return AppError(QStringLiteral("Няма връзка със сървъра %1, на който са регистрите и "
                                   "издадените документи (настройката е във файла \"%2\"): %3")
                        .arg(server.name(), ServerSetting::kFileName, reason));
}

}  // namespace

namespace ServerConnection {

QSqlDatabase open(const ServerSetting& server, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(connectionName);
        throw unreachable(server, QStringLiteral("липсва драйверът на Qt за PostgreSQL (QPSQL)"));
    }
    // On failure, db is emptied before removeDatabase so no handle to the connection remains, and
    // the name can be added again later.
    if (!openWith(db, server)) {
        const QString reason = driverText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw unreachable(server, reason);
    }
    return db;
}

void signIn(const ServerSetting& server, Dialogs& dialogs) {
    const QString name = QStringLiteral("server-sign-in");
    // Each pass makes a new test connection under the same name. Success closes it and returns. A
    // failure that is not about the password throws. Otherwise the person is asked; if a password
    // was already kept for this setting, the prompt says it was rejected. Cancelling throws, and a
    // typed password is kept and tried on the next pass.
    for (;;) {
        QString reason;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            if (db.isValid() && openWith(db, server)) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                return;
            }
            reason = db.isValid() ? driverText(db.lastError())
                                  : QStringLiteral("липсва драйверът на Qt за PostgreSQL (QPSQL)");
        }
        // This runs after the block has closed, so the QSqlDatabase copy no longer exists when the
        // name is removed.
        QSqlDatabase::removeDatabase(name);
        if (!wantsPassword(reason))
            throw unreachable(server, reason);
        const QString prompt =
            QStringLiteral("Въведете паролата на потребителя \"%1\" за сървъра %2:")
                .arg(loginOf(server, QSqlDatabase()), server.name());
        const std::optional<QString> typed =
            dialogs.password(QStringLiteral("Сървър %1").arg(server.name()),
                             passwords().contains(server.connectionString())
                                 ? QStringLiteral("Паролата не е приета. ") + prompt
                                 : prompt);
        if (!typed)
            throw unreachable(server, QStringLiteral("не е въведена парола"));
        passwords().insert(server.connectionString(), *typed);
    }
}

void forgetPasswords() {
    passwords().clear();
}

void close(QSqlDatabase& db) {
    const QString name = db.connectionName();
    if (db.isValid())
        db.close();
    db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

// Only a PostgreSQL connection can be reported lost. It counts as lost when libpq or its handle is
// missing, or when the status is not CONNECTION_OK.
bool lost(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    PGconn* connection = connectionOf(db);
    const Libpq* pq = Libpq::get();
    return !connection || !pq || pq->status(connection) != CONNECTION_OK;
}

// The same db object is reopened with the current setting and any password kept by signIn.
void reconnect(const ServerSetting& server, QSqlDatabase& db) {
    db.close();
    if (!openWith(db, server))
        throw unreachable(server, driverText(db.lastError()));
}

AppError failure(const ServerSetting& server, const QString& what, const QSqlError& error,
                 const QSqlDatabase& db) {
    const QString reason = engineText(error);
    const QString state = sqlState(error);
    // 42501 is a denied permission and 42P01 an undefined table. Both name the refused object and
    // the login, and only the first line of the server's text is quoted.
    if (state == u"42501" || state == u"42P01") {
        const QString object = refusedObject(reason, what);
        const QString refusal = state == u"42501" ? QStringLiteral(
                                                        "потребителят \"%1\" няма права върху "
                                                        "\"%2\"")
                                                  : QStringLiteral(
                                                        "таблицата \"%2\" не съществува на сървъра "
                                                        "или потребителят \"%1\" не я вижда");
        return AppError(QStringLiteral("Сървърът %1 отказа операцията с %2: %3 (%4). Нищо "
                                       "не е записано. Връзката със сървъра е наред: "
                                       "администраторът на сървъра трябва да даде на "
                                       "потребителя \"%5\" права върху таблиците на фирмата.")
                            .arg(server.name(), what, refusal.arg(loginOf(server, db), object),
                                 // The server's first line says it; the rest quotes the statement.
                                 withSqlState(reason.section(u'\n', 0, 0).trimmed(), state),
                                 loginOf(server, db)));
    }
    // A lost-connection SQLSTATE, a connection libpq no longer has up, or a Qt connection error is
    // reported as a dropped connection. Anything else is reported as a plain refusal.
    if (kLostStates.contains(state) || lost(db) || error.type() == QSqlError::ConnectionError)
        return AppError(QStringLiteral("Връзката със сървъра %1 прекъсна (%2). Операцията с "
                                       "%3 не е извършена и нищо от нея не е записано; "
                                       "опитайте отново, когато сървърът е достъпен.")
                            .arg(server.name(), reason, what));
    return AppError(
        QStringLiteral("Сървърът %1 отказа операцията с %2: %3").arg(server.name(), what, reason));
}

}  // namespace ServerConnection
