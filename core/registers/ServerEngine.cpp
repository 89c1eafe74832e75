/*
 * Carries out the storage engine's operations for registers kept as tables of one PostgreSQL
 * database, passing connecting and error messages to ServerConnection and table lookup to
 * ServerSchema. Arguments that name a file path or schema are ignored, since the server setting
 * alone says where everything is. Locking uses PostgreSQL's own means: row locks through FOR
 * UPDATE, table locks, and advisory locks held until the transaction ends. A register's change
 * count is read from the register_versions row that a trigger keeps per table, through a query
 * prepared once into a QSqlQuery the caller keeps.
 */
#include "core/registers/ServerEngine.h"

#include "core/registers/ServerConnection.h"
#include "core/registers/ServerSchema.h"
#include "core/registers/SqlStatement.h"

#include <QFileInfo>

// The path is ignored: every register shares one server, so the place shown is the server's name,
// such as "сървъра srv:5433/office".
QString ServerEngine::place(const QString&) const {
    return QStringLiteral("сървъра %1").arg(server_.name());
}

// Only the connection name is used; ServerConnection::open throws its own AppError, so `failed` is
// not needed.
QSqlDatabase ServerEngine::open(const QString& connectionName, const QString&, bool,
                                const Failed&) const {
    return ServerConnection::open(server_, connectionName);
}

// False means the connection is still there; when it was lost, reconnect throws if it cannot
// connect, so true means `db` is usable again and the caller may repeat its work.
bool ServerEngine::reconnectIfLost(QSqlDatabase& db) const {
    if (!ServerConnection::lost(db))
        return false;
    ServerConnection::reconnect(server_, db);
    return true;
}

// A plain BEGIN; the locks a write needs are taken separately through lockTable, lockKey and
// lockRowClause.
QString ServerEngine::beginWrite() const {
    return QStringLiteral("BEGIN");
}

QString ServerEngine::lockRowClause() const {
    return QStringLiteral(" FOR UPDATE");
}

void ServerEngine::lockTable(QSqlDatabase& db, const QString& quotedTable,
                             const Failed& failed) const {
    // Readers go on; every other writer of the table waits for this transaction.
    runStatement(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quotedTable),
                 {}, failed);
}

// pg_advisory_xact_lock is held until the transaction ends, so this must run inside an open
// transaction; the key goes into the statement text as a number.
void ServerEngine::lockKey(QSqlDatabase& db, qint64 key, const Failed& failed) const {
    runStatement(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(key), {}, failed);
}

QStringList ServerEngine::tableNames(QSqlDatabase& db, const QString&, const Failed& failed) const {
    return ServerSchema::tableNames(db, failed);
}

// The file name's base is matched without regard to case: "Firm.db" finds a table "firm", and when
// none matches the message names the server, "Firm" and "Firm.db".
QString ServerEngine::registerTable(QSqlDatabase& db, const QString& schema,
                                    const QString& fileName, const QString&,
                                    const Failed& failed) const {
    // Every register is a table of the one database.
    const QString table = ServerSchema::registerTable(tableNames(db, schema, failed), fileName);
    if (table.isEmpty())
        throw AppError(QStringLiteral("На сървъра %1 няма таблица \"%2\" на регистъра \"%3\"")
                           .arg(server_.name(), QFileInfo(fileName).completeBaseName(), fileName));
    return table;
}

// attnum > 0 skips system columns, attisdropped skips dropped ones, and "rowid" is left out
// because the register never shows it; ?::regclass resolves the quoted name, and coalesce gives an
// empty declared type to a column with no comment.
QList<StorageEngine::Column> ServerEngine::columns(QSqlDatabase& db, const QString&,
                                                   const QString& quotedTable,
                                                   const Failed& failed) const {
    // The register's declared field types are kept as the columns' comments.
    QSqlQuery q = runStatement(
        db,
        QStringLiteral("SELECT attname, coalesce(col_description(attrelid, attnum), '') FROM "
                       "pg_attribute WHERE attrelid = ?::regclass AND attnum > 0 AND NOT "
                       "attisdropped AND attname <> 'rowid' ORDER BY attnum"),
        {quotedTable}, failed);
    QList<Column> columns;
    while (q.next())
        columns << Column{q.value(0).toString(), q.value(1).toString()};
    return columns;
}

qint64 ServerEngine::changeCount(QSqlQuery& kept, const QSqlDatabase& db, const QString& table,
                                 const Failed& failed) const {
    // Prepared only once into `kept`, so repeated polls reuse the statement.
    prepareOnce(kept, db, ServerSchema::versionQuery(),
                [&](const QSqlError& error) { return failed(engineText(error)); });
    kept.addBindValue(table);
    if (!kept.exec())
        throw failed(engineText(kept.lastError()));
    // No row means the table has not changed since its trigger was made, counted as 0; finish
    // frees the result so `kept` can run again.
    const qint64 count = kept.next() ? kept.value(0).toLongLong() : 0;
    kept.finish();
    return count;
}

// Casts the column to jsonb, then follows each key with -> and the last with ->>, which yields
// text: column "data" with keys {"a", "b"} gives "(data::jsonb)->'a'->>'b'"; with no keys only the
// cast is left.
QString ServerEngine::jsonText(const QString& column, const QStringList& keys) const {
    QString path = QStringLiteral("(%1::jsonb)").arg(column);
    for (qsizetype i = 0; i < keys.size(); ++i)
        path += QStringLiteral("%1'%2'").arg(i + 1 < keys.size() ? u"->"_qs : u"->>"_qs, keys[i]);
    return path;
}

// The Failed maker is not used; ServerConnection::failure tells a refusal from a lost connection
// by the error's SQLSTATE.
AppError ServerEngine::failure(const QSqlDatabase& db, const QString& what, const QSqlError& error,
                               const Failed&) const {
    return ServerConnection::failure(server_, what, error, db);
}
