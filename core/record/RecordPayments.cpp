/*
 * Writes a payment as a new row of the payments table and links it into the record's chain, all in
 * the transaction the caller holds. The id the INSERT returns is the one the chain link is made
 * for.
 */
#include "core/record/RecordPayments.h"

#include "core/record/RecordChain.h"
#include "core/record/RecordSql.h"

#include <QSqlQuery>

using RecordSql::run;

namespace RecordPayments {

const char* const kChainColumns =
    "p.id, p.document, p.paid_on, p.amount, p.currency, p.way, p.note, p.reverses, "
    "p.recorded_at";

qint64 insert(QSqlDatabase& db, const StorageEngine& engine, Payment p, const Failed& failed) {
    // Any time the caller set is replaced. It is kept in UTC with milliseconds.
    p.recordedAt = QDateTime::currentDateTimeUtc();
    QSqlQuery q = run(db,
                      QStringLiteral("INSERT INTO payments (document, paid_on, amount, currency, "
                                     "way, note, reverses, recorded_at) VALUES (?, ?, ?, ?, ?, "
                                     "?, ?, ?) RETURNING id"),
                      {p.document, p.paidOn.toString(Qt::ISODate), p.amount.text(), p.currency,
                       p.way, p.note, p.reverses, p.recordedAt.toString(Qt::ISODateWithMs)},
                      failed);
    if (!q.next())
        throw failed(QStringLiteral("no id for the new payment"));
    const qint64 id = q.value(0).toLongLong();
    // The insert's result is finished before the chain's own statements run on the same
    // connection.
    q.finish();
    RecordChain::linkPayment(db, engine, id, failed);
    return id;
}

}  // namespace RecordPayments
