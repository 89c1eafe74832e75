/*
 * Reads query rows straight from the engine handle behind a QSqlDatabase. scanRows checks the
 * driver handle's type name and passes the work to scanSqlite or scanServer. Each wraps the
 * current row in a ScanRow and calls `row` once per row. One SqliteRow serves every step, because
 * it reads whatever row the statement is on. Each ServerRow points into a libpq result that lives
 * until the scan ends. Errors go through `failure`, which builds the AppError that is thrown.
 */
#include "core/registers/ScanRows.h"

#include "core/invoice/Number.h"
#include "core/registers/Libpq.h"
#include "core/registers/SqlStatement.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QVariant>
#include <memory>

namespace {

class SqliteRow final : public ScanRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}

    qint64 integer(int column) const override { return sqlite3_column_int64(statement_, column); }

    QString text(int column) const override {
        // Integers become decimal text and floats go through Number::text. NULL and blobs give
        // empty text.
        switch (sqlite3_column_type(statement_, column)) {
            case SQLITE_TEXT:
                return QString::fromUtf8(utf8(column));
            case SQLITE_INTEGER:
                return QString::number(sqlite3_column_int64(statement_, column));
            case SQLITE_FLOAT:
                return Number::text(sqlite3_column_double(statement_, column));
            default:
                return {};
        }
    }

    QByteArrayView utf8(int column) const override {
        // sqlite3_column_text returns null for a NULL column, which gives an empty view.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(statement_, column))
                     : QByteArrayView();
    }

private:
    sqlite3_stmt* statement_;
};

class ServerRow final : public ScanRow {
public:
    ServerRow(const Libpq& pq, const PGresult* result, int row)
        : pq_(pq), result_(result), row_(row) {}

    // The server sends every value as text. A value that is not a number, or is NULL, gives 0.
    qint64 integer(int column) const override { return utf8(column).toLongLong(); }
    QString text(int column) const override { return QString::fromUtf8(utf8(column)); }
    QByteArrayView utf8(int column) const override {
        // NULL gives an empty view, just as an empty string does.
        if (pq_.isNull(result_, row_, column))
            return {};
        return QByteArrayView(pq_.value(result_, row_, column), pq_.length(result_, row_, column));
    }

private:
    const Libpq& pq_;
    const PGresult* result_;
    int row_;
};

void scanSqlite(sqlite3* engine, const QString& sql, const std::function<void(const ScanRow&)>& row,
                const std::function<AppError(const QString&)>& failure) {
    const auto failed = [&] {
        return failure(QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(engine))));
    };
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare16_v2(engine, sql.utf16(), -1, &statement, nullptr) != SQLITE_OK)
        throw failed();
    // The statement is finalized on every exit, including an exception thrown by `row`.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    int step = SQLITE_ROW;
    const SqliteRow current(statement);
    // Stepping stops at the first result that is not SQLITE_ROW. Anything other than SQLITE_DONE
    // is an error.
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        row(current);
    if (step != SQLITE_DONE)
        throw failed();
}

void scanServer(PGconn* connection, const QString& sql,
                const std::function<void(const ScanRow&)>& row,
                const std::function<AppError(const QString&)>& failure) {
    const Libpq* pq = Libpq::get();
    if (!pq)
        throw failure(QStringLiteral("libpq cannot be loaded"));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        pq->exec(connection, sql.toUtf8().constData()), pq->clear);
    if (!result || pq->resultStatus(result.get()) != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(pq->errorMessage(connection)).trimmed();
        // An SQLSTATE is read only when a result exists. Otherwise the state passed on is empty.
        const char* state = result ? pq->errorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw failure(
            withSqlState(message.isEmpty() ? QStringLiteral("no answer from the server") : message,
                         QString::fromLatin1(state)));
    }
    const int rows = pq->tuples(result.get());
    for (int i = 0; i < rows; ++i)
        row(ServerRow(*pq, result.get(), i));
}

}  // namespace

void scanRows(const QSqlDatabase& db, const QString& sql,
              const std::function<void(const ScanRow&)>& row,
              const std::function<AppError(const QString&)>& failure) {
    // The handle's type name tells the engine. A closed connection, or any other driver, ends in
    // failure with an empty message.
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return scanSqlite(*static_cast<sqlite3* const*>(handle.constData()), sql, row, failure);
    if (handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0)
        return scanServer(*static_cast<PGconn* const*>(handle.constData()), sql, row, failure);
    throw failure(QString());
}
