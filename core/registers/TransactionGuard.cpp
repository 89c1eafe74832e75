/*
 * Begins a transaction through the driver or a given statement and rolls it back in the destructor
 * unless commit() finished it. Failures become AppError through the `failed` that each constructor
 * builds.
 */
#include "core/registers/TransactionGuard.h"

#include "core/platform/AppError.h"
#include "core/registers/RegisterError.h"
#include "core/registers/SqlStatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>

TransactionGuard::TransactionGuard(QSqlDatabase db, const QString& what)
    : TransactionGuard(std::move(db), [what](const QSqlError& error) {
          return RegisterError::engine(what, error);
      }) {}

TransactionGuard::TransactionGuard(QSqlDatabase db,
                                   std::function<AppError(const QSqlError&)> failed,
                                   const QString& begin)
    : db_(std::move(db)), failed_(std::move(failed)) {
    // With no statement, the driver's own transaction() begins it. A throw from this constructor
    // leaves no object, so no rollback runs.
    if (begin.isEmpty()) {
        if (!db_.transaction())
            throw failed_(db_.lastError());
        return;
    }
    QSqlQuery statement(db_);
    if (!statement.exec(begin))
        throw failed_(statement.lastError());
}

TransactionGuard::TransactionGuard(QSqlDatabase db, const StorageEngine& engine,
                                   const StorageEngine::Failed& failed)
    : TransactionGuard(std::move(db), engine.beginWrite(), failed) {}

// The engine's `failed` gets the error through engineText, which keeps a server's SQLSTATE in the
// message.
TransactionGuard::TransactionGuard(QSqlDatabase db, const QString& begin,
                                   const StorageEngine::Failed& failed)
    : TransactionGuard(
          std::move(db), [failed](const QSqlError& error) { return failed(engineText(error)); },
          begin) {}

TransactionGuard::~TransactionGuard() {
    if (!finished_)
        db_.rollback();
}

void TransactionGuard::commit() {
    if (!db_.commit()) {
        // The error is taken before rollback() can replace it, and finished_ keeps the destructor
        // from rolling back a second time.
        const QSqlError error = db_.lastError();
        db_.rollback();
        finished_ = true;
        throw failed_(error);
    }
    finished_ = true;
}
