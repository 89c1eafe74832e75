#include "core/record/FileRecordDialect.h"

#include "core/record/DocumentRecord.h"
#include "core/record/RecordChain.h"
#include "core/record/RecordSql.h"
#include "core/registers/TransactionGuard.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

using RecordSql::run;

namespace {

const char* const kDocumentTables[] = {
    "CREATE TABLE documents ("
    " id INTEGER PRIMARY KEY,"
    " firm INTEGER NOT NULL,"
    " firm_name TEXT NOT NULL,"
    " series TEXT NOT NULL CHECK (series IN ('invoice', 'proforma')),"
    " number TEXT NOT NULL,"
    " number_value INTEGER NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('invoice', 'proforma', 'credit', 'debit')),"
    " issue_date TEXT NOT NULL,"  // yyyy-MM-dd, or empty when the page's date is none
    " issue_date_text TEXT NOT NULL,"
    " customer TEXT NOT NULL,"
    " net_home TEXT NOT NULL, vat_home TEXT NOT NULL, payable_home TEXT NOT NULL,"
    " net_foreign TEXT NOT NULL, vat_foreign TEXT NOT NULL, payable_foreign TEXT NOT NULL,"
    " home_currency TEXT NOT NULL, foreign_currency TEXT NOT NULL,"
    " cites TEXT NOT NULL,"  // the invoice number a note cites, or empty
    " picture_file TEXT NOT NULL, pdf_file TEXT NOT NULL,"
    " printed_at TEXT NOT NULL,"
    " logo TEXT NOT NULL REFERENCES logos (key),"
    " UNIQUE (firm, series, number))",
    // The document itself, a few kilobytes, apart: the list reads the table above whole, and
    // its rows stay a few to a page.
    "CREATE TABLE document_texts (id INTEGER PRIMARY KEY REFERENCES documents (id),"
    " document TEXT NOT NULL)",
    "CREATE INDEX documents_cites ON documents (firm, cites)",
    // An own firm's logo is the same on most of its documents: kept once.
    "CREATE TABLE logos (key TEXT PRIMARY KEY, bytes BLOB NOT NULL)",
    // An issued document is never changed or deleted, whatever tool opens the file.
    "CREATE TRIGGER documents_never_changed BEFORE UPDATE ON documents"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never changed'); END",
    "CREATE TRIGGER documents_never_deleted BEFORE DELETE ON documents"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never deleted'); END",
    "CREATE TRIGGER document_texts_never_changed BEFORE UPDATE ON document_texts"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never changed'); END",
    "CREATE TRIGGER document_texts_never_deleted BEFORE DELETE ON document_texts"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never deleted'); END",
    "CREATE TRIGGER logos_never_changed BEFORE UPDATE ON logos"
    " BEGIN SELECT RAISE(ABORT, 'a kept logo is never changed'); END",
    "CREATE TRIGGER logos_never_deleted BEFORE DELETE ON logos"
    " BEGIN SELECT RAISE(ABORT, 'a kept logo is never deleted'); END",
    // A replacing insert ("INSERT OR REPLACE") deletes the row it replaces without firing the
    // triggers above: an insert meeting a row already there is refused before that.
    "CREATE TRIGGER documents_never_replaced BEFORE INSERT ON documents"
    " WHEN EXISTS (SELECT 1 FROM documents WHERE id = NEW.id OR (firm = NEW.firm"
    " AND series = NEW.series AND number = NEW.number))"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never replaced'); END",
    "CREATE TRIGGER document_texts_never_replaced BEFORE INSERT ON document_texts"
    " WHEN EXISTS (SELECT 1 FROM document_texts WHERE id = NEW.id)"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never replaced'); END",
    // A logo kept already is kept as it is: the new row is dropped, as the issue's own insert
    // asks.
    "CREATE TRIGGER logos_never_replaced BEFORE INSERT ON logos"
    " WHEN EXISTS (SELECT 1 FROM logos WHERE key = NEW.key)"
    " BEGIN SELECT RAISE(IGNORE); END",
};

const char* const kChainTables[] = {
    "CREATE TABLE record_chain (seq INTEGER PRIMARY KEY, row_kind TEXT NOT NULL,"
    " row_id INTEGER NOT NULL, hash TEXT NOT NULL, UNIQUE (row_kind, row_id))",
    "CREATE TRIGGER record_chain_never_changed BEFORE UPDATE ON record_chain"
    " BEGIN SELECT RAISE(ABORT, 'a link of the chain is never changed'); END",
    "CREATE TRIGGER record_chain_never_deleted BEFORE DELETE ON record_chain"
    " BEGIN SELECT RAISE(ABORT, 'a link of the chain is never deleted'); END",
    "CREATE TRIGGER record_chain_never_replaced BEFORE INSERT ON record_chain"
    " WHEN EXISTS (SELECT 1 FROM record_chain WHERE seq = NEW.seq"
    " OR (row_kind = NEW.row_kind AND row_id = NEW.row_id))"
    " BEGIN SELECT RAISE(ABORT, 'a link of the chain is never replaced'); END",
};

const char* const kPaymentTables[] = {
    "CREATE TABLE payments (id INTEGER PRIMARY KEY,"
    " document INTEGER NOT NULL REFERENCES documents (id),"
    " paid_on TEXT NOT NULL,"  // yyyy-MM-dd
    " amount TEXT NOT NULL, currency TEXT NOT NULL, way TEXT NOT NULL, note TEXT NOT NULL,"
    " reverses INTEGER NOT NULL,"  // the payment undone, or 0
    " recorded_at TEXT NOT NULL)",
    "CREATE INDEX payments_document ON payments (document)",
    // A payment is undone once.
    "CREATE UNIQUE INDEX payments_reversed ON payments (reverses) WHERE reverses <> 0",
    "CREATE TRIGGER payments_never_changed BEFORE UPDATE ON payments"
    " BEGIN SELECT RAISE(ABORT, 'a recorded payment is never changed'); END",
    "CREATE TRIGGER payments_never_deleted BEFORE DELETE ON payments"
    " BEGIN SELECT RAISE(ABORT, 'a recorded payment is never deleted'); END",
    "CREATE TRIGGER payments_never_replaced BEFORE INSERT ON payments"
    " WHEN EXISTS (SELECT 1 FROM payments WHERE id = NEW.id"
    " OR (NEW.reverses <> 0 AND reverses = NEW.reverses))"
    " BEGIN SELECT RAISE(ABORT, 'a recorded payment is never replaced'); END",
};

// The triggers that refuse a replacing insert came after the first records of every format:
// a record without them gets them before it is first written to (beforeWriting()).
bool isReplaceGuard(const QString& statement) {
    return statement.startsWith(QLatin1String("CREATE TRIGGER ")) &&
           statement.section(u' ', 2, 2).endsWith(QLatin1String("_never_replaced"));
}

// What the file's header and catalogue say of it.
struct Header {
    qint64 application = 0;
    int format = 0;
    QStringList tables;

    bool empty() const { return application == 0 && format == 0 && tables.isEmpty(); }
};

Header readHeader(QSqlDatabase& db, const RecordDialect::Failed& damaged) {
    Header h;
    QSqlQuery a = run(db, QStringLiteral("PRAGMA application_id"), {}, damaged);
    h.application = a.next() ? a.value(0).toLongLong() : 0;
    QSqlQuery v = run(db, QStringLiteral("PRAGMA user_version"), {}, damaged);
    h.format = v.next() ? v.value(0).toInt() : 0;
    QSqlQuery t =
        run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, damaged);
    while (t.next())
        h.tables << t.value(0).toString();
    return h;
}

}  // namespace

FileRecordDialect::FileRecordDialect(const StorageEngine& engine)
    : RecordDialect(engine,
                    {RecordSql::statements(kDocumentTables), RecordSql::statements(kChainTables),
                     RecordSql::statements(kPaymentTables)}) {}

void FileRecordDialect::checkOrCreate(QSqlDatabase& db, const Failed& damaged) const {
    const auto check = [&](const Header& h) {
        if (h.application != kApplicationId)
            throw damaged(QStringLiteral("файлът не е запис на издадени документи"));
        if (h.format > DocumentRecord::kFormat)
            throw damaged(QStringLiteral("файлът е записан от по-нова версия на програмата "
                                         "(формат %1, тази версия познава формат %2)")
                              .arg(h.format)
                              .arg(DocumentRecord::kFormat));
        if (h.format < 1 || !h.tables.contains(QStringLiteral("documents")) ||
            !h.tables.contains(QStringLiteral("document_texts")) ||
            !h.tables.contains(QStringLiteral("logos")))
            throw damaged(QStringLiteral("таблиците на записа липсват"));
    };

    Header header = readHeader(db, damaged);
    if (header.empty()) {
        // A new record. Another program may be making it at the same moment: the write lock
        // decides, and the header is read again under it.
        engine_.makeDurable(db, damaged);
        {
            TransactionGuard transaction(db, engine_, damaged);
            if (readHeader(db, damaged).empty()) {
                runAll(db, tables().documents + tables().chain + tables().payments, damaged);
                run(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId), {},
                    damaged);
                run(db, QStringLiteral("PRAGMA user_version = %1").arg(DocumentRecord::kFormat), {},
                    damaged);
            }
            transaction.commit();
        }
        header = readHeader(db, damaged);
    }
    check(header);
    checkTriggers(db, header.format, damaged);
    engine_.makeDurable(db, damaged);
    run(db, QStringLiteral("PRAGMA foreign_keys = ON"), {}, damaged);
    if (header.format < DocumentRecord::kFormat) {
        // A record of the first format gets its chain now, once, over its documents as they
        // are: from here on a change to any of them shows. One of an earlier format gets the
        // table of payments.
        TransactionGuard transaction(db, engine_, damaged);
        const Header now = readHeader(db, damaged);
        if (now.format == 1) {
            runAll(db, tables().chain, damaged);
            RecordChain::linkUnlinked(db, engine_, damaged);
        }
        if (now.format < 3 && !now.tables.contains(QStringLiteral("payments")))
            runAll(db, tables().payments, damaged);
        if (now.format < DocumentRecord::kFormat)
            run(db, QStringLiteral("PRAGMA user_version = %1").arg(DocumentRecord::kFormat), {},
                damaged);
        transaction.commit();
    }
}

void FileRecordDialect::addReplaceGuards(QSqlDatabase& db, int format,
                                         const Failed& damaged) const {
    const auto missing = [&] {
        QStringList statements;
        for (const QString& s : expectedStatements(format))
            if (isReplaceGuard(s))
                statements << s;
        QStringList absent;
        QSqlQuery q =
            run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {},
                damaged);
        QStringList present;
        while (q.next())
            present << q.value(0).toString();
        for (const QString& s : statements)
            if (!present.contains(triggerName(s)))
                absent << s;
        return absent;
    };
    if (missing().isEmpty())
        return;
    TransactionGuard transaction(db, engine_, damaged);
    runAll(db, missing(), damaged);
    transaction.commit();
}

void FileRecordDialect::beforeWriting(QSqlDatabase& db, const Failed& damaged) const {
    QSqlQuery v = run(db, QStringLiteral("PRAGMA user_version"), {}, damaged);
    const int format = v.next() ? v.value(0).toInt() : DocumentRecord::kFormat;
    v.finish();
    addReplaceGuards(db, format, damaged);
}

void FileRecordDialect::madeNew(const QString& path) const {
    // SQLite makes a new file readable by all; the record is the firm's alone, and its journal
    // takes the file's modes.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList FileRecordDialect::missingTriggers(QSqlDatabase& db, const QStringList& statements,
                                               const QStringList& known,
                                               const Failed& damaged) const {
    // A trigger is as it was made when the file keeps the very statement that made it.
    QHash<QString, QString> present;
    QSqlQuery q =
        run(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"), {},
            damaged);
    while (q.next())
        present.insert(q.value(0).toString(), q.value(1).toString());
    QStringList missing;
    for (const QString& statement : statements)
        if (!present.contains(triggerName(statement)) && !isReplaceGuard(statement))
            missing << triggerName(statement);
    QHash<QString, QString> made;
    for (const QString& statement : known)
        made.insert(triggerName(statement), statement);
    // Any other trigger is another tool's: one that rewrites a payment as it is inserted
    // leaves every refusing trigger in place.
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        if (made.value(it.key()) != it.value())
            missing << it.key();
    return missing;
}
