#pragma once

#include "core/platform/AppError.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ScanRow;

// Where the registers and the record of issued documents are kept, and every fact of the SQL
// dialect that differs between the two places: SQLite files in the registers' folder, or the
// tables of the PostgreSQL database that the start folder's "server.txt" names. It is chosen
// once, when a folder is opened; the registers and the record are written once above it.
class StorageEngine {
public:
    // Makes the error of a failed statement from the engine's own text of it.
    using Failed = std::function<AppError(const QString& reason)>;

    struct Column {
        QString name;
        QString declaredType;  // the register's declared field type
    };

    // The engine of the registers' folder `registerFolder` (the start folder's "DB"): the server
    // its start folder names, or its files. Throws AppError as ServerSetting does for a setting
    // that cannot be used.
    static std::unique_ptr<StorageEngine> forFolder(const QString& registerFolder);

    virtual ~StorageEngine() = default;

    // Whether the data are on a server. Only the statements that make tables and the catalogue
    // of triggers differ in more than a word between the engines; they are written once for
    // each, and this picks them.
    virtual bool onServer() const = 0;
    // Where the data of the file `path` are, for messages: the file, or the server.
    virtual QString place(const QString& path) const = 0;

    // Opens the connection `connectionName` (a name of Qt's, not yet in use) to the file `path`
    // of the folder, or to the server. A missing file is made when `create`, refused otherwise.
    // Throws AppError; the connection name is then free again.
    virtual QSqlDatabase open(const QString& connectionName, const QString& path, bool create,
                              const Failed& failed) const = 0;
    // Closes `db` and frees its connection name.
    static void close(QSqlDatabase& db);
    // The statement `sql` prepared on `db`, kept in `kept` and prepared again only when it is
    // another statement: run again and again, it is not parsed each time.
    static QSqlQuery& prepareOnce(QSqlQuery& kept, const QSqlDatabase& db, const QString& sql,
                                  const std::function<AppError(const QSqlError&)>& failed);
    // Makes every commit durable: a rollback journal synced in full, so a crash or a power cut
    // leaves the last committed state and the file stays one self-contained file.
    virtual void makeDurable(QSqlDatabase& db, const Failed& failed) const = 0;
    // Opens a connection again when it was lost (the server stopped or the network went away);
    // true when it did, and statements prepared on it are gone.
    virtual bool reconnectIfLost(QSqlDatabase& db) const = 0;

    // The statement that begins a write transaction. The file's write lock is taken before
    // anything is read, so what is read is what the commit replaces; on the server the rows
    // read are locked with lockRowClause().
    virtual QString beginWrite() const = 0;
    // What a SELECT ends with to lock the rows it reads until the transaction ends.
    virtual QString lockRowClause() const = 0;
    // Keeps every other connection from writing the table `quotedTable` until the transaction
    // ends (on a file the write lock already does).
    virtual void lockTable(QSqlDatabase& db, const QString& quotedTable,
                           const Failed& failed) const = 0;
    // Orders the transactions that take the lock `key` (on a file the write lock already does).
    virtual void lockKey(QSqlDatabase& db, qint64 key, const Failed& failed) const = 0;

    // The tables of the database, or of the file attached under `schema` when not empty.
    virtual QStringList tableNames(QSqlDatabase& db, const QString& schema,
                                   const Failed& failed) const = 0;
    // The register table of the file `fileName` ("Firm.db") among them: a file's one table, or
    // the one named as the file without its extension, letter case ignored. Throws AppError
    // naming `shownAs` (the file as the message shows it) when there is none.
    virtual QString registerTable(QSqlDatabase& db, const QString& schema, const QString& fileName,
                                  const QString& shownAs, const Failed& failed) const = 0;
    // A table's columns in their order, with the register's declared types; the hidden order
    // column is not among them.
    virtual QList<Column> columns(QSqlDatabase& db, const QString& schema,
                                  const QString& quotedTable, const Failed& failed) const = 0;
    // The count of changes of the table `table`, read through the statement kept in `kept`
    // (prepared again when it is not this one).
    virtual qint64 changeCount(QSqlQuery& kept, const QSqlDatabase& db, const QString& table,
                               const Failed& failed) const = 0;
    // Whether a connection's own changes move its count of changes (the server's), or only
    // other connections' (SQLite's).
    virtual bool countsOwnChanges() const = 0;

    // Makes the register file `path` reachable from `db` under `alias` and returns the schema
    // that names its tables ("firms"); on the server the registers are tables of the same
    // database and the schema is empty. Throws AppError naming the file.
    virtual QString attach(QSqlDatabase& db, const QString& path, const QString& alias) const = 0;
    virtual void detach(QSqlDatabase& db, const QString& alias) const = 0;
    // `name` in the schema `schema` (none when empty).
    static QString qualified(const QString& schema, const QString& name);

    // The expression that reads the text at `keys` (object keys, outermost first; the program's
    // own names, never outside input) out of the JSON text in `column`.
    virtual QString jsonText(const QString& column, const QStringList& keys) const = 0;

    // The error of an operation on `what` ("таблицата \"Firm\"", "издадените документи"): on the
    // server the server's message, told apart by its SQLSTATE; on a file what `inFile` makes of
    // the engine's text.
    virtual AppError failure(const QSqlDatabase& db, const QString& what, const QSqlError& error,
                             const Failed& inFile) const = 0;
    // The error of an operation on the register of the file `fileName`, as its table is named.
    AppError tableFailure(const QSqlDatabase& db, const QString& fileName, const QString& table,
                          const QSqlError& error) const;

    // Runs `sql` straight through the connection's engine handle, handing over every row.
    void scan(const QSqlDatabase& db, const QString& sql,
              const std::function<void(const ScanRow&)>& row,
              const std::function<AppError(const QSqlError&)>& failed) const;
};
