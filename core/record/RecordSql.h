#pragma once

#include "core/platform/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The statements of the record of issued documents, on either engine.
namespace RecordSql {

// An SQL name in double quotes.
QString quoted(QString name);

// Runs a statement that must succeed; `what` makes the error. A statement with values is
// prepared, one without is run as it stands (the server prepares no BEGIN or CREATE). A
// field that was never filled in is kept as empty text, not as a missing value.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values,
              const std::function<AppError(const QString&)>& what);

// The statements of a list, as texts.
template <std::size_t N>
QStringList statements(const char* const (&list)[N]) {
    QStringList texts;
    for (const char* s : list)
        texts << QLatin1String(s);
    return texts;
}

}  // namespace RecordSql
