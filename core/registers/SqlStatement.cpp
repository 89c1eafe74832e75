/*
 * Turns a QSqlError into the engine's text, with a server's SQLSTATE at its end, and reads that
 * code back from the driver or from such text. runStatement runs a statement and throws whatever
 * its caller's `failed` makes of that text.
 */
#include "core/registers/SqlStatement.h"

#include <QRegularExpression>

namespace {

bool isSqlState(const QString& code) {
    static const QRegularExpression form(QStringLiteral("^[0-9A-Z]{5}$"));
    return form.match(code).hasMatch();
}

}  // namespace

QString withSqlState(const QString& text, const QString& state) {
    // Skipping a text that already ends with the mark keeps a message passed on twice from
    // carrying it twice. "denied" with "42501" becomes "denied (SQLSTATE 42501)".
    if (!isSqlState(state) || text.endsWith(QStringLiteral("(SQLSTATE %1)").arg(state)))
        return text;
    return QStringLiteral("%1 (SQLSTATE %2)").arg(text, state);
}

QString engineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    // The driver's databaseText is preferred; when it is empty, Qt's combined text stands in.
    return withSqlState(text.isEmpty() ? error.text().trimmed() : text, error.nativeErrorCode());
}

QString sqlState(const QSqlError& error) {
    if (isSqlState(error.nativeErrorCode()))
        return error.nativeErrorCode();
    static const QRegularExpression marked(QStringLiteral("\\(SQLSTATE ([0-9A-Z]{5})\\)$"));
    const QRegularExpressionMatch found = marked.match(error.text().trimmed());
    return found.hasMatch() ? found.captured(1) : QString();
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
