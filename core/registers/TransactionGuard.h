#pragma once

#include "core/platform/AppError.h"
#include "core/registers/StorageEngine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

// One change to a register or the record: begun on construction, rolled back on destruction
// unless commit() was reached, so an error anywhere between leaves the data as they were. Every
// transaction of the program goes through it.
class TransactionGuard {
public:
    // `what` names the register in error messages. Throws AppError when no transaction begins.
    TransactionGuard(QSqlDatabase db, const QString& what);
    // `failed` makes the error of a transaction that does not begin or commit; `begin`, when
    // given, is the statement that begins it (SQLite's "BEGIN IMMEDIATE" takes the write lock
    // before anything is read).
    TransactionGuard(QSqlDatabase db, std::function<AppError(const QSqlError&)> failed,
                     const QString& begin = QString());
    // A write transaction begun as `engine` begins one; `failed` makes the error from the
    // engine's text.
    TransactionGuard(QSqlDatabase db, const StorageEngine& engine,
                     const StorageEngine::Failed& failed);
    // A transaction begun by the statement `begin`.
    TransactionGuard(QSqlDatabase db, const QString& begin, const StorageEngine::Failed& failed);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Throws AppError with the engine's message when the commit fails; the change is then
    // rolled back.
    void commit();

private:
    QSqlDatabase db_;
    std::function<AppError(const QSqlError&)> failed_;
    bool finished_ = false;
};
