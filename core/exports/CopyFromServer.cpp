/*
 * Reads the registers and the record of issued documents from a PostgreSQL server inside one
 * read-only snapshot, and writes them as SQLite files in a "DB.partial" folder that is renamed to
 * "DB" only after everything succeeded. Each file is written through a FileBeingWritten, which
 * holds one connection and one transaction that is committed once all rows are in. copyRegister
 * rebuilds a register table from the column comments on the server, while copyRecord lets
 * DocumentRecord create the record's schema and then fills its tables in order. copyRows does the
 * row-by-row transfer for both. On any failure the connection is closed and the partial folder
 * removed.
 */
#include "core/exports/CopyFromServer.h"

#include "core/exports/OutputText.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/RecordSql.h"
#include "core/registers/FileEngine.h"
#include "core/registers/RegisterField.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerSchema.h"
#include "core/registers/ServerSetting.h"
#include "core/registers/SqlStatement.h"
#include "core/registers/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

using RecordSql::quoted;

namespace {

using Failed = std::function<AppError(const QString&)>;

// The record's tables in the order their references allow.
const char* const kRecordTables[] = {"logos", "documents", "document_texts", "payments",
                                     "record_chain"};

// One SQLite file being written, in one transaction committed by commit().
class FileBeingWritten {
public:
    // The connection name is fixed, so only one file can be open at a time; each one is closed by
    // its destructor before the next is opened. A failed open closes the connection before
    // throwing, because the destructor does not run when a constructor throws.
    explicit FileBeingWritten(const QString& path)
        : path_(path), name_(QStringLiteral("copy-from-server-file")) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        if (!db_.open()) {
            const QString reason = engineText(db_.lastError());
            close();
            throw failed(reason);
        }
        // Same reason as above: if starting the transaction throws, the connection must be removed
        // here.
        try {
            transaction_ = std::make_unique<TransactionGuard>(db_, FileEngine(), failedHere());
        } catch (...) {
            close();
            throw;
        }
    }
    ~FileBeingWritten() { close(); }
    FileBeingWritten(const FileBeingWritten&) = delete;
    FileBeingWritten& operator=(const FileBeingWritten&) = delete;

    QSqlDatabase& db() { return db_; }
    // Returns a callable that holds its own copy of the path, for calls such as RecordSql::run and
    // TransactionGuard that take a Failed.
    Failed failedHere() const {
        return [path = path_](const QString& reason) { return failedFor(path, reason); };
    }
    AppError failed(const QString& reason) const { return failedFor(path_, reason); }
    void commit() { transaction_->commit(); }

private:
    static AppError failedFor(const QString& path, const QString& reason) {
        return AppError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    }
    // The transaction is dropped before the connection closes, since it works on that connection.
    // The handle is then emptied before removeDatabase, because Qt warns about and keeps a
    // connection that still has a live handle.
    void close() {
        transaction_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    QString path_;
    QString name_;
    QSqlDatabase db_;
    std::unique_ptr<TransactionGuard> transaction_;
};

// Copies the rows of `select` on the server into `table` of the file, whose `columns` (quoted)
// take the values in the select's order.
void copyRows(QSqlDatabase& server, const QString& select, const Failed& serverFailed,
              FileBeingWritten& file, const QString& table, const QStringList& columns) {
    // The select's columns must line up one to one with `columns`: value i is bound to column i.
    QSqlQuery rows = runStatement(server, select, {}, serverFailed);
    QSqlQuery insert(file.db());
    QStringList marks;
    // One placeholder per column, e.g. three columns give "?, ?, ?".
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(table), columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")))))
        throw file.failed(engineText(insert.lastError()));
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            QVariant value = rows.value(i);
            // An empty picture stays an empty one, not a missing one.
            if (!rows.isNull(i) && value.typeId() == QMetaType::QByteArray &&
                value.toByteArray().isNull())
                value = QByteArray("");
            insert.addBindValue(value);
        }
        if (!insert.exec())
            throw file.failed(engineText(insert.lastError()));
    }
}

// Writes the register `r` from the server's table of the same name into its file in `folder`:
// the fields with their declared types, the records in their order.
void copyRegister(QSqlDatabase& server, const Failed& serverFailed, const QStringList& tables,
                  const Registers::Info& r, const QString& folder) {
    // The server table is found from the register's file name; an empty result means the server
    // has no such table.
    const QString table = ServerSchema::registerTable(tables, r.fileName);
    if (table.isEmpty())
        throw serverFailed(
            QStringLiteral("няма таблица \"%1\"").arg(QFileInfo(r.fileName).completeBaseName()));
    // The types come from the column comments; system columns (attnum ≤ 0), dropped columns and
    // rowid are skipped, and rowid is copied separately as the first value. The table name is
    // passed quoted so that regclass resolves it with its exact case.
    QSqlQuery fields = runStatement(
        server,
        QStringLiteral("SELECT attname, coalesce(col_description(attrelid, attnum), '') FROM "
                       "pg_attribute WHERE attrelid = ?::regclass AND attnum > 0 AND NOT "
                       "attisdropped AND attname <> 'rowid' ORDER BY attnum"),
        {quoted(table)}, serverFailed);
    QStringList declared;
    QStringList columns;
    while (fields.next()) {
        const QString column = quoted(fields.value(0).toString());
        const QString type = fields.value(1).toString();
        // The type comes from a comment anyone with rights on the table can write: only the
        // types the registers are made with become part of the file's statement.
        if (!RegisterField::isRegisterType(type))
            throw serverFailed(QStringLiteral("полето \"%1\" на таблицата \"%2\" е от тип \"%3\", "
                                              "какъвто регистрите нямат")
                                   .arg(fields.value(0).toString(), table,
                                        OutputText::terminalText(type.left(60))));
        // E.g. a column "name" with the comment TEXT gives "\"name\" TEXT"; with an empty type,
        // trim drops the trailing space and leaves the bare column.
        declared << (column + u' ' + type).trimmed();
        columns << column;
    }
    // The file is opened only after every field's type passed the check, so a refused type creates
    // no file.
    FileBeingWritten file(QDir(folder).filePath(r.fileName));
    RecordSql::run(file.db(),
                   QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(quoted(table), declared.join(QStringLiteral(", "))),
                   {}, file.failedHere());
    // Selecting rowid first and inserting into rowid keeps each record's id and order. E.g.
    // columns a, b give SELECT rowid, a, b and INSERT (rowid, a, b).
    copyRows(server,
             QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                 .arg(columns.join(QStringLiteral(", ")), quoted(table)),
             serverFailed, file, table, QStringList{QStringLiteral("rowid")} + columns);
    // Until this commit nothing written to the file is committed.
    file.commit();
}

// Writes the record of issued documents from the server into a new record file in `folder`.
void copyRecord(QSqlDatabase& server, const Failed& serverFailed, const QString& folder) {
    {
        // Made as the program makes it, with its format and its guards.
        const DocumentRecord made(folder);
    }
    // DocumentRecord has already created the file with the record's schema, and it goes out of
    // scope before this connection opens the same file.
    FileBeingWritten file(QDir(folder).filePath(DocumentRecord::kFileName));
    // The tables go in the order of kRecordTables, so each referenced row is already there when a
    // row that refers to it is inserted.
    for (const char* name : kRecordTables) {
        const QString table = QLatin1String(name);
        QSqlQuery info =
            RecordSql::run(file.db(), QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)),
                           {}, file.failedHere());
        QStringList columns;
        while (info.next())
            columns << quoted(info.value(1).toString());
        // Rows are ordered by their first column, so they arrive in the order of that key.
        copyRows(server,
                 QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                     .arg(columns.join(QStringLiteral(", ")), quoted(table)),
                 serverFailed, file, table, columns);
    }
    file.commit();
}

}  // namespace

// The connection string is checked first, so a malformed one fails before any folder is touched.
QString CopyFromServer(const QString& startFolder, const QString& connectionString) {
    const ServerSetting server =
        ServerSetting::parse(connectionString, QStringLiteral("командата copy-from-server"));
    QDir start(startFolder);
    // Hidden entries count too, so a folder that holds only dot-files is refused. A missing folder
    // is allowed and created below.
    if (start.exists() && !start.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        throw AppError(QStringLiteral("Папката \"%1\" не е празна; фирмата се връща от сървъра "
                                      "само в празна начална папка. Нищо не е копирано.")
                           .arg(QDir::toNativeSeparators(startFolder)));
    if (!QDir().mkpath(startFolder))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена.")
                           .arg(QDir::toNativeSeparators(startFolder)));
    // Written aside and renamed into place at the end: the start folder gets its registers
    // whole or not at all.
    const QString partial = start.filePath(QStringLiteral("DB.partial"));
    const QString registerFolder = start.filePath(QStringLiteral("DB"));
    const auto removePartial = [&] { QDir(partial).removeRecursively(); };
    if (!QDir().mkpath(partial))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена.")
                           .arg(QDir::toNativeSeparators(partial)));

    QSqlDatabase db = ServerConnection::open(server, QStringLiteral("copy-from-server"));
    // Captures db by reference, so ServerConnection::failure can report on the connection that is
    // open when a failure happens.
    const Failed failed = [&](const QString& reason) {
        return ServerConnection::failure(
            server, QStringLiteral("регистрите и издадените документи"), QSqlError(reason), db);
    };
    try {
        // One snapshot of the server: what another desk changes meanwhile is all in or all out.
        TransactionGuard snapshot(
            db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), failed);
        // This check runs inside the snapshot, so it sees the same state as the copies that
        // follow.
        if (!ServerSchema::holdsRegisters(db))
            throw AppError(QStringLiteral("Базата данни на сървъра %1 не съдържа регистрите на "
                                          "фирма. Нищо не е копирано.")
                               .arg(server.name()));
        const QStringList tables = ServerSchema::tableNames(db);
        for (const Registers::Info& r : Registers::all())
            copyRegister(db, failed, tables, r, partial);
        // Without a "documents" table only the register files are written, and no record file is
        // made.
        if (tables.contains(QStringLiteral("documents")))
            copyRecord(db, failed, partial);
        // Commits the read-only snapshot; nothing on the server changes.
        snapshot.commit();
    } catch (const AppError& e) {
        ServerConnection::close(db);
        removePartial();
        throw AppError(QStringLiteral("%1 Фирмата не е върната: в \"%2\" не е записано нищо.")
                           .arg(e.message(), QDir::toNativeSeparators(startFolder)));
    } catch (...) {
        ServerConnection::close(db);
        removePartial();
        throw;
    }
    // The connection is closed before the rename, so a failed rename leaves no open connection
    // behind.
    ServerConnection::close(db);
    // This single rename makes "DB" appear all at once. The start folder was empty when checked,
    // so "DB" is not expected to exist yet.
    if (!QDir().rename(partial, registerFolder)) {
        removePartial();
        throw AppError(
            QStringLiteral("Папката \"%1\" не може да бъде преименувана на \"%2\". "
                           "Фирмата не е върната.")
                .arg(QDir::toNativeSeparators(partial), QDir::toNativeSeparators(registerFolder)));
    }
    // The server's name is returned only after the rename succeeded.
    return server.name();
}
