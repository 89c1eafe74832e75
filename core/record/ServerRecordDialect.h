#pragma once

#include "core/record/RecordDialect.h"

// The record as tables of the server's database beside the registers: its format in a table of
// its own, as a file keeps it in its header; its triggers refusing through one function of the
// record's, checked in the server's catalogue.
class ServerRecordDialect : public RecordDialect {
public:
    explicit ServerRecordDialect(const StorageEngine& engine);

    void checkOrCreate(QSqlDatabase& db, const Failed& damaged) const override;
    void madeNew(const QString&) const override {}

    // Makes the record's tables of this format, in the transaction the caller holds. Throws
    // AppError saying the record cannot be made.
    void create(QSqlDatabase& db) const;

protected:
    QStringList missingTriggers(QSqlDatabase& db, const QStringList& statements,
                                const QStringList& known, const Failed& damaged) const override;
};
