/*
 * Runs one SQL statement on a Qt connection and turns any failure into the caller's AppError, made
 * from the engine's own text.
 */
#include "registers/SqlStatement.h"

QString engineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    // When the engine gave no text, the whole QSqlError text is used, so a driver-only error still
    // has a message.
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlQuery runStatement(QSqlDatabase& db, const QString& sql, const QVariantList& values,
                       const std::function<AppError(const QString&)>& failed) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw failed(engineText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw failed(engineText(q.lastError()));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw failed(engineText(q.lastError()));
    return q;
}
