/*
 * Runs one SQL statement directly on the SQLite handle under a Qt connection and hands each
 * stepped row to a callback. Every failure becomes the error that the caller's failure function
 * makes.
 */
#include "registers/ScanRows.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QVariant>

void scanRows(const QSqlDatabase& db, const QString& sql,
              const std::function<void(sqlite3_stmt*)>& row,
              const std::function<AppError(const QString&)>& failure) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a driver handle whose type name is sqlite3* is used. A server connection, or one with
    // no usable handle, throws failure with an empty message.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw failure(QString());
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    const auto failed = [&] {
        return failure(QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(engine))));
    };
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare16_v2(engine, sql.utf16(), -1, &statement, nullptr) != SQLITE_OK)
        throw failed();
    int step = SQLITE_ROW;
    try {
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    if (step != SQLITE_DONE) {
        const AppError error = failed();
        sqlite3_finalize(statement);
        throw error;
    }
    sqlite3_finalize(statement);
}
