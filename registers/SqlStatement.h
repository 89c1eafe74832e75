#pragma once

#include "platform/AppError.h"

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

// The engine's own text of an error.
QString engineText(const QSqlError& error);
