/*
 * Picks the engine's dialect and holds what both dialects share: the statements a record of a
 * given format is made of, and the check that its refusing triggers are all present. checkTriggers
 * leaves the actual lookup of triggers to each dialect's missingTriggers and turns a non-empty
 * result into a refusal.
 */
#include "core/record/RecordDialect.h"

#include "core/record/FileRecordDialect.h"
#include "core/record/RecordSql.h"
#include "core/record/ServerRecordDialect.h"

#include <QRegularExpression>

std::unique_ptr<RecordDialect> RecordDialect::of(const StorageEngine& engine) {
    if (engine.onServer())
        return std::make_unique<ServerRecordDialect>(engine);
    return std::make_unique<FileRecordDialect>(engine);
}

void RecordDialect::runAll(QSqlDatabase& db, const QStringList& statements, const Failed& failed) {
    for (const QString& statement : statements)
        RecordSql::run(db, statement, {}, failed);
}

QStringList RecordDialect::expectedStatements(int format) const {
    QStringList statements = tables_.documents;
    // Formats add tables cumulatively: format 1 is the documents alone, format 2 adds the chain,
    // format 3 adds the payments.
    if (format >= 2)
        statements << tables_.chain;
    if (format >= 3)
        statements << tables_.payments;
    return statements;
}

void RecordDialect::checkTriggers(QSqlDatabase& db, int format, const Failed& damaged) const {
    const QRegularExpression trigger(QStringLiteral("^CREATE TRIGGER "));
    // The expected triggers come from the record's own format, while every trigger of any format
    // is passed as known, so a trigger of a later format that is present but altered is still
    // caught.
    const QStringList missing = missingTriggers(
        db, expectedStatements(format).filter(trigger),
        (tables_.documents + tables_.chain + tables_.payments).filter(trigger), damaged);
    if (!missing.isEmpty())
        throw damaged(QStringLiteral("защитата на записа е премахната или променена (%1), затова "
                                     "записът не се използва")
                          .arg(missing.join(QStringLiteral(", "))));
}

QString RecordDialect::triggerName(const QString& statement) {
    // The name is the third space-separated word, so "CREATE TRIGGER x BEFORE UPDATE" gives "x".
    return statement.section(u' ', 2, 2);
}
