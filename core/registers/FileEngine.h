/*
 * Declares the SQLite-file storage engine. Overrides that run SQL live in its source. The rest
 * answer inline for a file: no server, no reconnection, no row or key locks, and no count of its
 * own changes.
 */
#pragma once

#include "core/registers/StorageEngine.h"

// The registers and the record as SQLite files of the registers' folder, one table a file.
class FileEngine : public StorageEngine {
public:
    bool onServer() const override { return false; }
    QString place(const QString& path) const override;
    QSqlDatabase open(const QString& connectionName, const QString& path, bool create,
                      const Failed& failed) const override;
    void makeDurable(QSqlDatabase& db, const Failed& failed) const override;
    // Always false: a file connection is not reopened here.
    bool reconnectIfLost(QSqlDatabase&) const override { return false; }
    QString beginWrite() const override;
    // Empty, since the file's write lock taken at BEGIN IMMEDIATE already covers every row read.
    QString lockRowClause() const override { return QString(); }
    // These do nothing, because SQLite locks the whole file rather than a table or a key.
    void lockTable(QSqlDatabase&, const QString&, const Failed&) const override {}
    void lockKey(QSqlDatabase&, qint64, const Failed&) const override {}
    QStringList tableNames(QSqlDatabase& db, const QString& schema,
                           const Failed& failed) const override;
    QString registerTable(QSqlDatabase& db, const QString& schema, const QString& fileName,
                          const QString& shownAs, const Failed& failed) const override;
    QList<Column> columns(QSqlDatabase& db, const QString& schema, const QString& quotedTable,
                          const Failed& failed) const override;
    qint64 changeCount(QSqlQuery& kept, const QSqlDatabase& db, const QString& table,
                       const Failed& failed) const override;
    // False, matching data_version, which ignores this connection's own commits.
    bool countsOwnChanges() const override { return false; }
    QString attach(QSqlDatabase& db, const QString& path, const QString& alias) const override;
    void detach(QSqlDatabase& db, const QString& alias) const override;
    QString jsonText(const QString& column, const QStringList& keys) const override;
    AppError failure(const QSqlDatabase& db, const QString& what, const QSqlError& error,
                     const Failed& inFile) const override;
};
