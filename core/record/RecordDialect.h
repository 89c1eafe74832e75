#pragma once

#include "core/platform/AppError.h"
#include "core/registers/StorageEngine.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// What the record of issued documents writes differently on each engine: the statements that
// make its tables and the triggers that refuse changing them, where it keeps its format, how the
// triggers present are listed and checked, and what is done to a file the record was just made
// in. Taken once from the engine as the record is opened; nothing else of the record asks which
// engine it is on.
class RecordDialect {
public:
    using Failed = StorageEngine::Failed;

    // The dialect of the record kept by `engine`, which must outlive it.
    static std::unique_ptr<RecordDialect> of(const StorageEngine& engine);

    // The statements that make the documents, their texts and the logos with their triggers;
    // the chain's; the payments'.
    struct Tables {
        QStringList documents;
        QStringList chain;
        QStringList payments;
    };

    RecordDialect(const StorageEngine& engine, Tables tables)
        : engine_(engine), tables_(std::move(tables)) {}
    virtual ~RecordDialect() = default;
    RecordDialect(const RecordDialect&) = delete;
    RecordDialect& operator=(const RecordDialect&) = delete;

    // Opens the record on `db`: makes it when there is none (another program or desk may be
    // making it at the same moment), brings one of an earlier format up to this one, and
    // refuses, through `damaged`, one that is not a record of issued documents, one of a later
    // format, or one whose tables or refusing triggers are missing.
    virtual void checkOrCreate(QSqlDatabase& db, const Failed& damaged) const = 0;
    // What is done to the record's file `path` when this opening made it.
    virtual void madeNew(const QString& path) const = 0;
    // Run before each write transaction of the record on `db`: what a record made by an
    // earlier version lacks and gets only when it is written to, so that reading it never
    // changes it.
    virtual void beforeWriting(QSqlDatabase& /*db*/, const Failed& /*damaged*/) const {}

protected:
    const Tables& tables() const { return tables_; }

    // Tells the record from other databases: "QMID".
    static constexpr qint64 kApplicationId = 0x514D4944;

    // Runs every statement of `statements` on `db`, in the transaction the caller holds.
    static void runAll(QSqlDatabase& db, const QStringList& statements, const Failed& failed);
    // Refuses, through `damaged`, a record of `format` whose refusing triggers are missing or
    // not the ones it was made with: without them any tool can change what was issued.
    void checkTriggers(QSqlDatabase& db, int format, const Failed& damaged) const;
    // The record's statements for a record of `format`.
    QStringList expectedStatements(int format) const;
    // The names of the triggers made by `statements` that `db` does not hold, of those of
    // `known` (every trigger statement of the record, of any format) that it holds otherwise
    // than they were made or that do not fire whenever they would, and of any other trigger on
    // the record's tables.
    virtual QStringList missingTriggers(QSqlDatabase& db, const QStringList& statements,
                                        const QStringList& known, const Failed& damaged) const = 0;
    // The name a "CREATE TRIGGER" statement gives its trigger.
    static QString triggerName(const QString& statement);

    const StorageEngine& engine_;

private:
    Tables tables_;
};
