#pragma once

#include "core/platform/AppError.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// One row of a scan, its columns as the engine holds them.
class ScanRow {
public:
    virtual qint64 integer(int column) const = 0;
    // The column's text: empty for a missing value, a number in its shortest exact text form.
    virtual QString text(int column) const = 0;
    // The column's text as UTF-8 bytes, valid until the scan steps to the next row.
    virtual QByteArrayView utf8(int column) const = 0;

protected:
    ~ScanRow() = default;
};

// Reads the rows of `sql` straight through the connection's engine handle (SQLite's or
// libpq's), handing each to `row`: whole columns of a large table are read in a fraction of the
// time a query object needs to hand every value over one by one. A connection that is not open,
// or an engine error, throws what `failure` makes of the engine's message (empty when not open).
void scanRows(const QSqlDatabase& db, const QString& sql,
              const std::function<void(const ScanRow&)>& row,
              const std::function<AppError(const QString& engineMessage)>& failure);
