#pragma once

#include "core/invoice/Amount.h"
#include "core/platform/AppError.h"
#include "core/registers/StorageEngine.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The payments beside the record of issued documents: each one a row written once, like the
// documents themselves, and linked into the record's chain. A mistaken payment is undone by a
// reversing row of the opposite amount that names it, never by an edit.
// Their table and its refusing triggers are made with the record's (RecordDialect).
namespace RecordPayments {

using Failed = std::function<AppError(const QString&)>;

struct Payment {
    qint64 id = 0;
    qint64 document = 0;  // the record's id of the document paid
    QDate paidOn;
    Amount amount;     // in the document's home currency; negative on a reversing row
    QString currency;  // the document's home currency mark, as the record keeps it
    QString way;       // "по банка", "в брой", ... as typed; may be empty
    QString note;
    qint64 reverses = 0;  // the payment this row undoes, or 0
    QDateTime recordedAt;
};

// The columns of a payment's row that its link in the chain covers, in order, as the walk of
// the chain reads them from "payments p".
extern const char* const kChainColumns;
constexpr int kChainColumnCount = 9;

// Writes `payment` (its id and time of recording are set here) in the transaction the caller
// holds, and links it into the chain. Returns its id.
qint64 insert(QSqlDatabase& db, const StorageEngine& engine, Payment payment, const Failed& failed);

}  // namespace RecordPayments
