#include "registers/RegisterTable.h"

#include "registers/RegisterError.h"
#include "registers/RegisterText.h"
#include "registers/ScanRows.h"
#include "registers/ServerConnection.h"
#include "registers/ServerSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

// The engine's side of the register: an SQLite file of the start folder, or a table on the
// server the start folder names. Everything else is written once for both.

using namespace RegisterText;

void RegisterTable::connectTo(const QString& folder) {
    if (server_) {
        db_ = ServerConnection::open(*server_, connection_);
        return;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(QDir(folder).filePath(fileName_));
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db_.open())
        throw failed(db_.lastError());
    // Searches read whole columns again and again; mapped into memory, the file's pages are not
    // copied for every read.
    QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db_);
    // A rollback journal, synced in full at every commit: a crash or a power cut leaves the last
    // committed state, and the register stays one self-contained file that can be copied or
    // backed up on its own (a write-ahead log would keep recent changes in a second file).
    QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), db_);
    QSqlQuery(QStringLiteral("PRAGMA synchronous = FULL"), db_);
}

QStringList RegisterTable::readTableNames() const {
    QSqlQuery tables(db_);
    const bool read =
        server_ ? tables.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = "
                                             "current_schema()"))
                : tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    if (!read)
        throw failed(tables.lastError());
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    return names;
}

QList<RegisterField> RegisterTable::readFields() const {
    QSqlQuery info(db_);
    QList<RegisterField> fields;
    if (server_) {
        // The register's declared field types are kept as the columns' comments.
        info.prepare(QStringLiteral(
            "SELECT attname, coalesce(col_description(attrelid, attnum), '') FROM pg_attribute "
            "WHERE attrelid = ?::regclass AND attnum > 0 AND NOT attisdropped "
            "AND attname <> 'rowid' ORDER BY attnum"));
        info.addBindValue(quotedTable());
        if (!info.exec())
            throw failed(info.lastError());
    } else if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedTable()))) {
        throw failed(info.lastError());
    }
    const int typeColumn = server_ ? 1 : 2;
    const int nameColumn = server_ ? 0 : 1;
    while (info.next())
        fields << RegisterField::fromDeclaredType(info.value(nameColumn).toString(),
                                                  info.value(typeColumn).toString());
    return fields;
}

QSqlQuery& RegisterTable::preparedQuery(QSqlQuery& kept, const QString& sql) const {
    if (kept.lastQuery() != sql) {
        kept = QSqlQuery(db_);
        kept.setForwardOnly(true);
        if (!kept.prepare(sql)) {
            const QSqlError error = kept.lastError();
            kept = QSqlQuery();
            throw failed(error);
        }
    }
    return kept;
}

qint64 RegisterTable::dataVersion() const {
    if (server_) {
        QSqlQuery& q = preparedQuery(versionQuery_, ServerSchema::versionQuery());
        q.addBindValue(tableName_);
        if (!q.exec())
            throw failed(q.lastError());
        const qint64 version = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return version;
    }
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        throw failed(q.lastError());
    return q.value(0).toLongLong();
}

// Whole columns (the row ids, a searched field's values) are read straight through the
// connection's engine handle: for a register of a hundred thousand records this takes a fraction
// of the time a query object needs to hand every value over one by one.
void RegisterTable::scan(const QString& sql, const std::function<void(const ScanRow&)>& row) const {
    scanRows(db_, sql, row, [this](const QString& message) {
        // A server's connection that libpq found broken no longer counts as open.
        if (server_)
            return ServerConnection::failure(*server_, serverTableName(),
                                             message.isEmpty()
                                                 ? QSqlError(QStringLiteral("no connection"),
                                                             QString(), QSqlError::ConnectionError)
                                                 : QSqlError(message),
                                             db_);
        if (message.isEmpty())
            return AppError(QStringLiteral("Таблицата \"%1\" не е отворена").arg(fileName_));
        return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(fileName_, message));
    });
}

// On the server a register is a table of the firm's database, and is named so.
QString RegisterTable::serverTableName() const {
    return QStringLiteral("таблицата \"%1\"")
        .arg(tableName_.isEmpty() ? QFileInfo(fileName_).completeBaseName() : tableName_);
}

AppError RegisterTable::failed(const QSqlError& error) const {
    if (server_)
        return ServerConnection::failure(*server_, serverTableName(), error, db_);
    return RegisterError::engine(fileName_, error);
}

void RegisterTable::reconnectIfLost() {
    if (server_ && ServerConnection::lost(db_)) {
        // Statements prepared on the lost connection are gone with it.
        fetchQuery_ = QSqlQuery();
        versionQuery_ = QSqlQuery();
        ServerConnection::reconnect(*server_, db_);
    }
}

QString RegisterTable::beginForUpdate() const {
    // SQLite takes the write lock before reading; the server locks the row the read returns.
    return server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString RegisterTable::lockRowClause() const {
    return server_ ? QStringLiteral(" FOR UPDATE") : QString();
}

void RegisterTable::lockForInsert() {
    QSqlQuery lock(db_);
    if (!lock.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quotedTable())))
        throw failed(lock.lastError());
}

// On the server an own change moves the register's count of changes as another desk's does.
// Read as the change's transaction begins and again before it commits, the count rose by exactly
// the statements the change ran when no one else wrote: after its first statement no other desk
// can move the count until the commit, and a desk that wrote before it shows in the first read.
// SQLite's count moves for other programs' changes only, so it needs none of this.
void RegisterTable::beginOwnWrite() {
    ownStatements_ = 0;
    if (server_)
        versionBefore_ = dataVersion();
}

void RegisterTable::endOwnWrite() {
    if (server_)
        versionAfter_ = dataVersion();
}

bool RegisterTable::wroteAlone() {
    if (!server_)
        return dataVersion() == dataVersion_;
    const bool alone =
        versionBefore_ == dataVersion_ && versionAfter_ == versionBefore_ + ownStatements_;
    if (alone)
        dataVersion_ = versionAfter_;
    return alone;
}
