/*
 * Declares the server's storage engine, which keeps only the ServerSetting and answers each
 * operation in PostgreSQL's terms. Operations that only a store of files needs, such as making
 * writes durable or attaching another database, do nothing here.
 */
#pragma once

#include "core/registers/ServerSetting.h"
#include "core/registers/StorageEngine.h"

// The registers and the record as the tables of one PostgreSQL database, shared by several
// desks; a hidden column "rowid" keeps each register's order.
class ServerEngine : public StorageEngine {
public:
    // The setting is moved in; every method reads it to connect and to name the server in
    // messages.
    explicit ServerEngine(ServerSetting server) : server_(std::move(server)) {}

    bool onServer() const override { return true; }
    QString place(const QString& path) const override;
    QSqlDatabase open(const QString& connectionName, const QString& path, bool create,
                      const Failed& failed) const override;
    // Empty: no durability setting is applied to a server connection.
    void makeDurable(QSqlDatabase&, const Failed&) const override {}
    bool reconnectIfLost(QSqlDatabase& db) const override;
    QString beginWrite() const override;
    QString lockRowClause() const override;
    void lockTable(QSqlDatabase& db, const QString& quotedTable,
                   const Failed& failed) const override;
    void lockKey(QSqlDatabase& db, qint64 key, const Failed& failed) const override;
    QStringList tableNames(QSqlDatabase& db, const QString& schema,
                           const Failed& failed) const override;
    QString registerTable(QSqlDatabase& db, const QString& schema, const QString& fileName,
                          const QString& shownAs, const Failed& failed) const override;
    QList<Column> columns(QSqlDatabase& db, const QString& schema, const QString& quotedTable,
                          const Failed& failed) const override;
    qint64 changeCount(QSqlQuery& kept, const QSqlDatabase& db, const QString& table,
                       const Failed& failed) const override;
    // The statement trigger raises the count for this desk's own writes as well as for those of
    // other desks.
    bool countsOwnChanges() const override { return true; }
    // Every register is in the one database, so nothing is attached: the name given back is empty
    // and detach does nothing.
    QString attach(QSqlDatabase&, const QString&, const QString&) const override {
        return QString();
    }
    void detach(QSqlDatabase&, const QString&) const override {}
    QString jsonText(const QString& column, const QStringList& keys) const override;
    AppError failure(const QSqlDatabase& db, const QString& what, const QSqlError& error,
                     const Failed& inFile) const override;

private:
    ServerSetting server_;
};
