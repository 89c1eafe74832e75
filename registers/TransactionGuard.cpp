/*
 * Scopes one database transaction: it begins in the constructor and is rolled back by the
 * destructor unless commit() succeeded first.
 */
#include "registers/TransactionGuard.h"

#include "platform/AppError.h"
#include "registers/RegisterError.h"

#include <QSqlError>
#include <utility>

TransactionGuard::TransactionGuard(QSqlDatabase db, const QString& what)
    : db_(std::move(db)), what_(what) {
    if (!db_.transaction())
        throw RegisterError::engine(what_, db_.lastError());
}

TransactionGuard::~TransactionGuard() {
    if (!finished_)
        db_.rollback();
}

void TransactionGuard::commit() {
    if (!db_.commit()) {
        const QSqlError error = db_.lastError();
        // A failed commit is rolled back at once and marked finished, so the destructor does not
        // roll back a second time.
        db_.rollback();
        finished_ = true;
        throw RegisterError::engine(what_, error);
    }
    finished_ = true;
}
