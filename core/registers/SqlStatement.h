#pragma once

#include "core/platform/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

// Runs a statement that must succeed, on either engine; `failed` makes the error from the
// engine's message. A statement with values is prepared, one without runs as it stands (the
// server prepares no BEGIN, CREATE or LOCK).
QSqlQuery runStatement(QSqlDatabase& db, const QString& sql, const QVariantList& values,
                       const std::function<AppError(const QString&)>& failed);

// The engine's own text of an error; a server's error ends with its SQLSTATE, as
// "(SQLSTATE 42501)", which tells the administrator what happened whatever the server's language
// and lets sqlState() find it again after the error was passed on as text.
QString engineText(const QSqlError& error);

// `text` with the server's SQLSTATE `state` added; as it is when `state` is no SQLSTATE (five
// digits or capital letters; SQLite's codes are numbers of at most four digits).
QString withSqlState(const QString& text, const QString& state);

// The SQLSTATE of a server's error: the driver's code, or the one its text ends with; empty when
// it has none.
QString sqlState(const QSqlError& error);
