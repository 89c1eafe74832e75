#pragma once

#include "core/platform/AppError.h"
#include "core/registers/ServerSetting.h"

#include <QSqlQuery>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The registers' tables on a server. Each register is a table named as in its file, with the
// file's fields in their order, every value kept as the text the program reads and writes (a
// picture as bytes), each field's declared type as the column's comment, and a hidden column
// "rowid" that keeps the records' order. A statement trigger counts the changes of every
// register, so that a desk can tell that another one changed it.
namespace ServerSchema {

// The query for a register's count of changes; its one parameter is the table's name.
QString versionQuery();

// The names of the tables in the server database's schema; `failed` makes the error.
QStringList tableNames(QSqlDatabase& db, const std::function<AppError(const QString&)>& failed);
QStringList tableNames(QSqlDatabase& db);

// Of the server's `tables`, the one of the register file `fileName` ("Firm.db"): named as the
// file without its extension, found without regard to case; empty when there is none.
QString registerTable(const QStringList& tables, const QString& fileName);

// Whether the server database already holds the registers.
bool holdsRegisters(QSqlDatabase& db);

// Makes the five registers on the server from the register files in `folder`, with their
// records, inside the transaction the caller holds on `server`. Throws AppError naming the file
// or the server.
void copyRegisters(const QString& folder, QSqlDatabase& server, const QString& serverName);

// Makes the registers on the server `setting` names from the medium's files in `seedFolder`,
// unless it holds them already; several desks starting at once make them once.
void seedServer(const ServerSetting& setting, const QString& seedFolder);

}  // namespace ServerSchema
