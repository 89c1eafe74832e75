#pragma once

#include "core/record/RecordDialect.h"

// The record as an SQLite file of its own beside the registers: its format in the file's header
// (the application id and the user version), its triggers in the file's own catalogue.
class FileRecordDialect : public RecordDialect {
public:
    explicit FileRecordDialect(const StorageEngine& engine);

    void checkOrCreate(QSqlDatabase& db, const Failed& damaged) const override;
    void madeNew(const QString& path) const override;
    void beforeWriting(QSqlDatabase& db, const Failed& damaged) const override;

protected:
    QStringList missingTriggers(QSqlDatabase& db, const QStringList& statements,
                                const QStringList& known, const Failed& damaged) const override;

private:
    // Adds the triggers refusing a replacing insert that a record of `format` lacks.
    void addReplaceGuards(QSqlDatabase& db, int format, const Failed& damaged) const;
};
