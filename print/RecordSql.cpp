/*
 * Helpers for running SQL through Qt's database layer: each failure is thrown as the error built
 * by the caller's `what` from the engine's own message.
 */
#include "print/RecordSql.h"

namespace RecordSql {

// The database's text is preferred; when it is empty, the driver's general text is used instead.
QString engineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Inner quotes are doubled, so `a"b` becomes `"a""b"`.
QString quoted(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values,
              const std::function<AppError(const QString&)>& what) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // With no values, the statement runs directly, without a prepare step.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw what(engineText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw what(engineText(q.lastError()));
    for (const QVariant& v : values)
        q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                           ? QVariant(QStringLiteral(""))
                           : v);
    if (!q.exec())
        throw what(engineText(q.lastError()));
    return q;
}

}  // namespace RecordSql
