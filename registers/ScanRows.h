#pragma once

#include "platform/AppError.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

struct sqlite3_stmt;

// Reads the rows of `sql` straight through the connection's SQLite handle, handing each to
// `row`: whole columns of a large file are read in a fraction of the time a query object needs
// to hand every value over one by one. A connection that is not open, or an engine error, throws
// what `failure` makes of the engine's message (empty when not open).
void scanRows(const QSqlDatabase& db, const QString& sql,
              const std::function<void(sqlite3_stmt*)>& row,
              const std::function<AppError(const QString& engineMessage)>& failure);
