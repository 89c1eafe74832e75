/*
 * Record SQL helpers: quoting a name, and running a statement with null text values bound as empty
 * text.
 */
#include "core/record/RecordSql.h"

#include "core/registers/SqlStatement.h"

namespace RecordSql {

QString quoted(QString name) {
    // Inner quotes are doubled, so a"b becomes "a""b".
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values,
              const std::function<AppError(const QString&)>& what) {
    QVariantList bound;
    bound.reserve(values.size());
    for (const QVariant& v : values)
        bound << (v.typeId() == QMetaType::QString && v.toString().isNull()
                      ? QVariant(QStringLiteral(""))
                      : v);
    return runStatement(db, sql, bound, what);
}

}  // namespace RecordSql
