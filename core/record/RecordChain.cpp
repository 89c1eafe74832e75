/*
 * Keeps and checks the hash chain over the record's documents and payments. Writing goes through
 * linkRows, which locks the chain table, reads the last link and appends one link per row, each
 * hashing the previous link's hash, the kind of row and every column of that row. verify walks the
 * links in seq order in batches, joining each link to its document or payment and recomputing its
 * hash. It stops at the first mismatch and then looks for documents and payments that have no
 * link. The first row that fails is reported in the Verdict. The column lists here must stay in
 * the same order for both linking and verifying, or every hash changes.
 */
#include "core/record/RecordChain.h"

#include "core/record/DocumentRecord.h"
#include "core/record/RecordPayments.h"
#include "core/record/RecordSql.h"
#include "core/registers/ScanRows.h"

#include <QCryptographicHash>
#include <QSet>
#include <QSqlQuery>
#include <QtEndian>

using RecordSql::run;

namespace RecordChain {

namespace {

// A document's content as the chain sees it: every column of its row and its stored text, in
// this order. A later kind of row adds its own join and columns beside these.
const char* const kDocumentColumns =
    "d.id, d.firm, d.firm_name, d.series, d.number, d.number_value, d.kind, d.issue_date, "
    "d.issue_date_text, d.customer, d.net_home, d.vat_home, d.payable_home, d.net_foreign, "
    "d.vat_foreign, d.payable_foreign, d.home_currency, d.foreign_currency, d.cites, "
    "d.picture_file, d.pdf_file, d.printed_at, d.logo, t.document";
// Must equal the number of columns in kDocumentColumns; linkHash hashes exactly this many columns
// from the row.
constexpr int kDocumentColumnCount = 24;
// Where a few columns sit among the content's, for naming the document.
constexpr int kId = 0, kFirm = 1, kNumber = 4, kKind = 6, kLogo = 22;

// LEFT JOIN keeps a document whose text row is missing; its text column is then hashed as empty
// rather than the document being skipped.
const char* const kDocumentJoin = "documents d LEFT JOIN document_texts t ON t.id = d.id";

// Links are read this many at a time: a server hands a whole result over at once.
constexpr int kBatch = 1000;

// The hash of a link: the previous link's hash, the kind of row, then every column of the row,
// each preceded by its length so that no two contents run together the same way.
QString linkHash(const QString& previous, const QByteArray& kind, const ScanRow& row, int first,
                 int count) {
    // Each part is preceded by its 8-byte big-endian length, so "ab"+"c" and "a"+"bc" feed
    // different bytes (2,"ab",1,"c" against 1,"a",2,"bc") and give different hashes.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&](QByteArrayView bytes) {
        const quint64 size = qToBigEndian(quint64(bytes.size()));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(bytes);
    };
    // For the first link `previous` is empty, so the chain starts from the hash of the kind and
    // the row alone.
    add(previous.toLatin1());
    add(kind);
    for (int column = first; column < first + count; ++column)
        add(row.utf8(column));
    return QString::fromLatin1(hash.result().toHex());
}

QString documentName(const ScanRow& row, int first) {
    return QStringLiteral("%1 № %2 на фирма %3")
        .arg(DocumentRecord::kindText(DocumentRecord::kindNamed(row.text(first + kKind))),
             row.text(first + kNumber), row.text(first + kFirm));
}

struct Last {
    qint64 seq = 0;
    QString hash;
};

// Returns seq 0 and an empty hash on an empty chain, so the first link gets seq 1.
Last lastLink(QSqlDatabase& db, const Failed& failed) {
    QSqlQuery q =
        run(db, QStringLiteral("SELECT seq, hash FROM record_chain ORDER BY seq DESC LIMIT 1"), {},
            failed);
    Last last;
    if (q.next())
        last = {q.value(0).toLongLong(), q.value(1).toString()};
    return last;
}

// Links the rows `ids` of `kind`, in that order, after the chain's last link; `select` reads
// one row's content, its id in place of %1.
void linkRows(QSqlDatabase& db, const StorageEngine& engine, const QByteArray& kind,
              const QString& select, int count, const QList<qint64>& ids, const Failed& failed) {
    if (ids.isEmpty())
        return;
    // The lock is taken before the last link is read, so no other writer can append between
    // reading the tail and inserting after it.
    engine.lockTable(db, QStringLiteral("record_chain"), failed);
    Last last = lastLink(db, failed);
    for (const qint64 id : ids) {
        QString hash;
        scanRows(
            db, select.arg(id),
            [&](const ScanRow& row) { hash = linkHash(last.hash, kind, row, 0, count); }, failed);
        // No row was scanned, so the row to be linked does not exist; throwing keeps a link from
        // being written for nothing.
        if (hash.isEmpty())
            throw failed(QStringLiteral("%1 %2 is missing").arg(QLatin1String(kind)).arg(id));
        run(db,
            QStringLiteral("INSERT INTO record_chain (seq, row_kind, row_id, hash) VALUES (?, ?, "
                           "?, ?)"),
            {last.seq + 1, QLatin1String(kind), id, hash}, failed);
        // The new link becomes the predecessor of the next id in `ids`, so several ids are chained
        // in the given order within one lock.
        last = {last.seq + 1, hash};
    }
}

void linkDocuments(QSqlDatabase& db, const StorageEngine& engine, const QList<qint64>& ids,
                   const Failed& failed) {
    // The single multi-argument arg fills %1..%3 in one pass, so the inserted "%1" survives as the
    // placeholder linkRows later fills with each id.
    linkRows(db, engine, "document",
             QStringLiteral("SELECT %1 FROM %2 WHERE d.id = %3")
                 .arg(QLatin1String(kDocumentColumns), QLatin1String(kDocumentJoin),
                      QStringLiteral("%1")),
             kDocumentColumnCount, ids, failed);
}

}  // namespace

void linkDocument(QSqlDatabase& db, const StorageEngine& engine, qint64 id, const Failed& failed) {
    linkDocuments(db, engine, {id}, failed);
}

void linkPayment(QSqlDatabase& db, const StorageEngine& engine, qint64 id, const Failed& failed) {
    linkRows(db, engine, "payment",
             QStringLiteral("SELECT %1 FROM payments p WHERE p.id = %2")
                 .arg(QLatin1String(RecordPayments::kChainColumns), QStringLiteral("%1")),
             RecordPayments::kChainColumnCount, {id}, failed);
}

// Ordered by id, so documents made before the chain existed are linked oldest first.
void linkUnlinked(QSqlDatabase& db, const StorageEngine& engine, const Failed& failed) {
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT id FROM documents d WHERE NOT EXISTS (SELECT 1 FROM "
                                     "record_chain c WHERE c.row_kind = 'document' AND c.row_id "
                                     "= d.id) ORDER BY id"),
                      {}, failed);
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    // The id query is finished before any linking, so its open result does not hold the connection
    // while the inserts run.
    q.finish();
    linkDocuments(db, engine, ids, failed);
}

QString brokenText(const Verdict& verdict) {
    return QStringLiteral(
               "Записът на издадените документи е променян извън програмата: първият "
               "документ, който не е такъв, какъвто е издаден, е %1 (%2).")
        .arg(verdict.document, verdict.reason);
}

namespace {

// A payment's link: the payment must be there and as it was recorded.
template <typename Refusal>
bool checkPayment(const ScanRow& row, int first, QString& previous, qint64 rowId,
                  const Refusal& broken) {
    const QString name = QStringLiteral("плащането с вътрешен номер %1").arg(rowId);
    if (row.utf8(first).isEmpty()) {
        broken(rowId, name, QStringLiteral("изтрито е от записа"));
        return false;
    }
    const QString hash =
        linkHash(previous, "payment", row, first, RecordPayments::kChainColumnCount);
    if (hash != row.text(3)) {
        broken(rowId, name, QStringLiteral("не е такова, каквото е записано"));
        return false;
    }
    previous = hash;
    return true;
}

}  // namespace

Verdict verify(const QSqlDatabase& database, const Failed& failed, const QString& keptHead) {
    // run takes a non-const handle; a QSqlDatabase copy refers to the same connection.
    QSqlDatabase db = database;
    Verdict verdict;
    const auto broken = [&](qint64 id, const QString& name, const QString& reason) {
        verdict.intact = false;
        verdict.head.clear();
        verdict.documentId = id;
        verdict.document = name;
        verdict.reason = reason;
    };

    // A logo is kept once under the hash of its bytes: one whose bytes no longer give its key
    // was changed.
    QSet<QString> goodLogos;
    QSqlQuery logos = run(db, QStringLiteral("SELECT key, bytes FROM logos"), {}, failed);
    while (logos.next()) {
        const QByteArray bytes = logos.value(1).toByteArray();
        const QString key = logos.value(0).toString();
        // A key is good only when it equals the hex SHA-256 of its bytes; a document whose logo
        // key is not among these fails the walk.
        if (key == (bytes.isEmpty()
                        ? QString()
                        : QString::fromLatin1(
                              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())))
            goodLogos.insert(key);
    }
    logos.finish();

    QString previous;
    qint64 seq = 0;
    bool more = true;
    // Batches are read by seq above the last seen one; a batch shorter than kBatch ends the walk,
    // and a full last batch costs one more, empty, query.
    while (more && verdict.intact) {
        int read = 0;
        scanRows(
            db,
            QStringLiteral("SELECT c.seq, c.row_kind, c.row_id, c.hash, %1, %2 FROM "
                           "record_chain c LEFT JOIN documents d ON c.row_kind = 'document' AND "
                           "d.id = c.row_id LEFT JOIN document_texts t ON t.id = d.id LEFT JOIN "
                           "payments p ON c.row_kind = 'payment' AND p.id = c.row_id WHERE "
                           "c.seq > %3 ORDER BY c.seq LIMIT %4")
                .arg(QLatin1String(kDocumentColumns), QLatin1String(RecordPayments::kChainColumns))
                .arg(seq)
                .arg(kBatch),
            [&](const ScanRow& row) {
                ++read;
                seq = row.integer(0);
                // After the first break the remaining rows of the batch are still counted for the
                // batching, but none is checked.
                if (!verdict.intact)
                    return;
                const QByteArray kind = row.utf8(1).toByteArray();
                const qint64 rowId = row.integer(2);
                // Row layout: seq, kind, row id and stored hash at 0 to 3, the document's columns
                // from 4, the payment's columns after those.
                constexpr int first = 4;
                if (kind == "payment") {
                    // Payment links move `previous` on only when they match, and count in
                    // `payments`, not in `links`.
                    if (checkPayment(row, first + kDocumentColumnCount, previous, rowId, broken))
                        ++verdict.payments;
                    verdict.extendsKeptHead |= !keptHead.isEmpty() && previous == keptHead;
                    return;
                }
                if (kind != "document") {
                    broken(rowId, QStringLiteral("звено %1").arg(seq),
                           QStringLiteral("редът му е от непознат вид"));
                    return;
                }
                // The LEFT JOIN leaves the document's id empty when the linked document row is
                // gone.
                if (row.utf8(first + kId).isEmpty()) {
                    broken(rowId, QStringLiteral("документът с вътрешен номер %1").arg(rowId),
                           QStringLiteral("изтрит е от записа"));
                    return;
                }
                const QString hash = linkHash(previous, kind, row, first, kDocumentColumnCount);
                if (hash != row.text(3)) {
                    broken(rowId, documentName(row, first),
                           QStringLiteral("съдържанието му не е това, с което е издаден"));
                    return;
                }
                if (!goodLogos.contains(row.text(first + kLogo))) {
                    broken(rowId, documentName(row, first),
                           QStringLiteral("логото му е променено"));
                    return;
                }
                // The recomputed hash becomes the predecessor, so a change to any earlier row also
                // breaks every link after it.
                previous = hash;
                verdict.extendsKeptHead |= !keptHead.isEmpty() && previous == keptHead;
                ++verdict.links;
            },
            failed);
        more = read == kBatch;
    }
    if (!verdict.intact)
        return verdict;

    // A document that no link stands for was put in by another tool.
    scanRows(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE NOT EXISTS (SELECT 1 FROM record_chain c "
                       "WHERE c.row_kind = 'document' AND c.row_id = d.id) ORDER BY d.id "
                       "LIMIT 1")
            .arg(QLatin1String(kDocumentColumns), QLatin1String(kDocumentJoin)),
        [&](const ScanRow& row) {
            // Only the lowest such id is named, because of LIMIT 1.
            broken(row.integer(kId), documentName(row, 0),
                   QStringLiteral("добавен е извън програмата"));
        },
        failed);
    // So is a payment.
    if (verdict.intact)
        scanRows(
            db,
            QStringLiteral("SELECT p.id FROM payments p WHERE NOT EXISTS (SELECT 1 FROM "
                           "record_chain c WHERE c.row_kind = 'payment' AND c.row_id = p.id) "
                           "ORDER BY p.id LIMIT 1"),
            [&](const ScanRow& row) {
                broken(row.integer(0),
                       QStringLiteral("плащането с вътрешен номер %1").arg(row.integer(0)),
                       QStringLiteral("добавено е извън програмата"));
            },
            failed);
    // The head is reported only for an intact chain; broken() clears it otherwise.
    if (verdict.intact)
        verdict.head = previous;
    return verdict;
}

}  // namespace RecordChain
