#pragma once

#include "core/platform/AppError.h"
#include "core/registers/ServerSetting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class Dialogs;

// Connections to the server the registers live on. The password, when the server asks for one
// and libpq's password file has none, is asked once per run and kept in memory only.
namespace ServerConnection {

// Opens the connection `connectionName` (a name of Qt's, not yet in use) to `server`. Throws
// AppError naming the server when it cannot be reached; the connection name is then free again.
QSqlDatabase open(const ServerSetting& server, const QString& connectionName);

// Connects once, asking the person for the password through `dialogs` for as long as the server
// wants one it was not given. Throws AppError naming the server when it cannot be reached or the
// person gives up.
void signIn(const ServerSetting& server, Dialogs& dialogs);

// Forgets every password given in this run.
void forgetPasswords();

// Closes `db` and frees its connection name.
void close(QSqlDatabase& db);

// Whether the connection to the server is gone: the server stopped, or the network went away.
bool lost(const QSqlDatabase& db);

// Opens a connection again after it was lost. Throws AppError naming the server when it cannot.
void reconnect(const ServerSetting& server, QSqlDatabase& db);

// The message for an operation on `what` (a register's table, "таблицата \"Firm\"", or the
// record, "издадените документи") that the server refused or could not carry out, told apart by
// the error's SQLSTATE: a refusal (no privilege, 42501; no such table, 42P01) names the table and
// the login and says that the connection is fine; a lost connection (the server shut down, 57P01,
// or unreachable, 08xxx) says that nothing of the operation was written.
AppError failure(const ServerSetting& server, const QString& what, const QSqlError& error,
                 const QSqlDatabase& db);

}  // namespace ServerConnection
