#pragma once

#include "core/platform/AppError.h"
#include "core/registers/StorageEngine.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The chain that makes the record of issued documents show tampering. Every row of the record
// that stands for something issued (a document or a payment) gets a link in the
// table "record_chain": the SHA-256 of the previous link's hash and of the row's whole content,
// in the order the rows were written. A row edited, removed or slipped in by any other tool no
// longer matches its link, and the walk names it.
//
// A record made before the chain existed gets its links once, when it is first opened by a
// program that knows them, over the rows as they are then; its rows are never rewritten.
// The chain's table and its refusing triggers are made with the record's (RecordDialect).
namespace RecordChain {

using Failed = std::function<AppError(const QString&)>;

// Adds the link of the document `id`, written in the transaction the caller holds. On the
// server the link's order is taken under a lock that the transaction keeps until it ends, so
// two desks never link to the same predecessor.
void linkDocument(QSqlDatabase& db, const StorageEngine& engine, qint64 id, const Failed& failed);

// Adds the link of the payment `id`, as linkDocument does.
void linkPayment(QSqlDatabase& db, const StorageEngine& engine, qint64 id, const Failed& failed);

// Links every document of the record that has no link yet, oldest first: the once-only start
// of the chain on a record made without one.
void linkUnlinked(QSqlDatabase& db, const StorageEngine& engine, const Failed& failed);

struct Verdict {
    bool intact = true;
    qint64 links = 0;     // the documents' links walked
    qint64 payments = 0;  // the payments' links walked
    QString head;         // the last link's hash, when intact
    // Whether the chain passes through the link `keptHead` given to verify(): the record
    // still extends a head written down elsewhere (a backup's manifest, a printed ledger).
    bool extendsKeptHead = false;
    qint64 documentId = 0;  // the first document that does not match
    QString document;  // it, as a person names it: "фактура № 0000000042 на фирма 1"
    QString reason;    // what is wrong with it
};

// What a person is told of a broken chain: the first document that does not match, and why.
QString brokenText(const Verdict& verdict);

// The record's chain is broken: what was issued has been changed by another tool, and nothing
// acts on the record until that is looked into.
class Broken : public AppError {
public:
    using AppError::AppError;
};

// Walks the whole chain, looking out for the link `keptHead` on the way; throws `failed` only
// when the record cannot be read.
Verdict verify(const QSqlDatabase& db, const Failed& failed, const QString& keptHead = {});

}  // namespace RecordChain
