/*
 * Opens, checks and reopens the PostgreSQL connections of registers kept on a server, and turns
 * their errors into the user's messages. Passwords typed in this run are kept in one static table
 * keyed by connection string. openWith applies a kept password on every open. signIn fills the
 * table by asking until the server accepts or the person gives up, and forgetPasswords empties it.
 * open, reconnect and failure word the errors, and failure tells a broken connection apart from a
 * refusal.
 */
#include "registers/ServerConnection.h"

#include "platform/Dialogs.h"
#include "registers/Libpq.h"

#include <QHash>
#include <QSqlDriver>
#include <QVariant>

namespace {

// Passwords the person typed in this run, by connection string.
QHash<QString, QString>& passwords() {
    // A function-local static: made on first use and shared by every connection of the run.
    static QHash<QString, QString> kept;
    return kept;
}

QString driverText(const QSqlError& error) {
    // The server's own text is preferred; the driver's text is used only when the server gave
    // none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// Only these two texts make signIn ask for a password; any other reason ends it with an error.
bool wantsPassword(const QString& text) {
    return text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("password authentication failed"));
}

bool openWith(QSqlDatabase& db, const ServerSetting& server) {
    db.setConnectOptions(server.connectionString());
    const auto kept = passwords().constFind(server.connectionString());
    // An empty password is set when none is kept, so one left on this db from an earlier open is
    // not reused.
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
    // addDatabase gives an invalid connection when the QPSQL driver is missing. The name is
    // removed again so it does not stay registered.
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(connectionName);
        throw unreachable(server, QStringLiteral("липсва драйверът на Qt за PostgreSQL (QPSQL)"));
    }
    if (!openWith(db, server)) {
        const QString reason = driverText(db.lastError());
        // The handle is dropped before removeDatabase, because Qt warns when a connection still in
        // use is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw unreachable(server, reason);
    }
    return db;
}

void signIn(const ServerSetting& server, Dialogs& dialogs) {
    const QString name = QStringLiteral("server-sign-in");
    // Each try uses a fresh connection under one fixed name and removes it afterwards. The loop
    // ends only on a successful open or a throw.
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
        QSqlDatabase::removeDatabase(name);
        // For example, a rejected password asks again with the "not accepted" wording, since a
        // password for this connection string is already kept; any reason without a password text
        // throws at once.
        if (!wantsPassword(reason))
            throw unreachable(server, reason);
        const std::optional<QString> typed = dialogs.password(
            QStringLiteral("Сървър %1").arg(server.name()),
            passwords().contains(server.connectionString())
                ? QStringLiteral("Паролата не е приета. Въведете паролата за сървъра:")
                : QStringLiteral("Въведете паролата за сървъра:"));
        if (!typed)
            throw unreachable(server, QStringLiteral("не е въведена парола"));
        // The typed password replaces any earlier one and is used by openWith on the next pass of
        // the loop.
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

bool lost(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a pg_conn* handle is checked; any other connection counts as not lost.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    const Libpq* pq = Libpq::get();
    // A null PGconn, or no libpq library from Libpq::get, also counts as lost.
    return !connection || !pq || pq->status(connection) != CONNECTION_OK;
}

void reconnect(const ServerSetting& server, QSqlDatabase& db) {
    // The connection is reopened on the same QSqlDatabase, so its name stays the same; openWith
    // sets the options and kept password again.
    db.close();
    if (!openWith(db, server))
        throw unreachable(server, driverText(db.lastError()));
}

AppError failure(const ServerSetting& server, const QString& what, const QSqlError& error,
                 const QSqlDatabase& db) {
    const QString reason = driverText(error);
    // A connection error, or a connection libpq reports broken, gives the "nothing was written,
    // try again" message; any other error reads as the server refusing the operation.
    if (lost(db) || error.type() == QSqlError::ConnectionError)
        return AppError(QStringLiteral("Връзката със сървъра %1 прекъсна (%2). Операцията с "
                                       "\"%3\" не е извършена и нищо от нея не е записано; "
                                       "опитайте отново, когато сървърът е достъпен.")
                            .arg(server.name(), reason, what));
    return AppError(QStringLiteral("Сървърът %1 отказа операцията с \"%2\": %3")
                        .arg(server.name(), what, reason));
}

}  // namespace ServerConnection
