/*
 * Makes the registers on an empty PostgreSQL server from the register files. seedServer opens a
 * connection, starts a transaction, takes an advisory lock and, only when register_versions is
 * missing, calls copyRegisters. That creates the versioning table and trigger function, then for
 * each register copyRegister reads its SQLite file read-only, creates a table with "rowid" and one
 * column per field, keeps each declared type as a column comment, copies the rows in rowid order
 * and adds the change-counting trigger last. It also gives ServerEngine its lookups: the table
 * names, a register's table and the version query.
 */
#include "core/registers/ServerSchema.h"

#include "core/platform/AppError.h"
#include "core/registers/CaseFold.h"
#include "core/registers/FileEngine.h"
#include "core/registers/RegisterField.h"
#include "core/registers/RegisterText.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerEngine.h"
#include "core/registers/SqlStatement.h"
#include "core/registers/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using RegisterText::quoted;

namespace {

// Several desks starting on an empty server make the registers once: the first takes this lock.
constexpr qint64 kSeedLock = 0x514D5245;  // "QMRE"

// One row per table name counts its changes: the function inserts version 1 on the first change
// and adds 1 after, so three statements on "Firm" leave version 3. An AFTER statement trigger's
// result is not used, hence RETURN NULL.
const char* const kVersioning[] = {
    "CREATE TABLE register_versions (name text PRIMARY KEY, version bigint NOT NULL)",
    "CREATE FUNCTION register_changed() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
    "INSERT INTO register_versions (name, version) VALUES (TG_TABLE_NAME, 1) "
    "ON CONFLICT (name) DO UPDATE SET version = register_versions.version + 1; "
    "RETURN NULL; END $$",
};

// A string constant that means the same on every server: an E'' constant reads its
// backslashes as escapes whatever standard_conforming_strings says, so both are escaped.
QString literal(QString text) {
    // Backslashes are doubled and single quotes doubled: a'b\c becomes E'a''b\\c'.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("E'") + text + u'\'';
}

// `fields` and `declared` run in parallel: declared[i] is the type text that fields[i] was made
// from; `table` is the name as the file has it.
struct FileRegister {
    QString table;
    QList<RegisterField> fields;
    QStringList declared;
};

// The register file's table and fields, read through the SQLite connection `file`.
FileRegister readFileRegister(QSqlDatabase& file, const QString& fileName,
                              const std::function<AppError(const QString&)>& failed) {
    // The file engine's own lookup reads the register, so the server copy sees the same table and
    // columns that desks working on files see; the file's native path is what messages show.
    const FileEngine engine;
    FileRegister r;
    r.table = engine.registerTable(file, QString(), fileName,
                                   QDir::toNativeSeparators(file.databaseName()), failed);
    for (const StorageEngine::Column& column :
         engine.columns(file, QString(), quoted(r.table), failed)) {
        r.fields << RegisterField::fromDeclaredType(column.name, column.declaredType);
        r.declared << column.declaredType;
    }
    return r;
}

void copyRegister(const QString& path, const QString& fileName, QSqlDatabase& server,
                  const std::function<AppError(const QString&)>& serverFailed) {
    const auto fileFailed = [&](const QString& reason) {
        return AppError(QStringLiteral("Регистърът \"%1\" не може да бъде прочетен: %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    };
    // A missing file throws before any connection name is taken.
    if (!QFileInfo(path).isFile())
        throw fileFailed(QStringLiteral("файлът не съществува"));
    // The fixed name is freed on both the normal and the failing path, so the next register can
    // take it again.
    const QString connection = QStringLiteral("server-copy-source");
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setDatabaseName(path);
        // Read-only, so the seed files are never changed; the busy timeout waits up to 5 s for a
        // lock another process holds on the file.
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        try {
            if (!file.open())
                throw fileFailed(engineText(file.lastError()));
            const FileRegister r = readFileRegister(file, fileName, fileFailed);
            // "rowid" as primary key keeps each record's place and order; `marks` starts with its
            // "?", so it holds one more mark than `names` holds columns.
            QStringList columns{QStringLiteral("rowid bigint PRIMARY KEY")};
            QStringList names;
            QStringList marks{QStringLiteral("?")};
            // A picture becomes bytea and every other field text, since values are kept as the
            // text the program reads.
            for (const RegisterField& f : r.fields) {
                columns << quoted(f.name) + (f.kind == RegisterField::Kind::Picture
                                                 ? QStringLiteral(" bytea")
                                                 : QStringLiteral(" text"));
                names << quoted(f.name);
                marks << QStringLiteral("?");
            }
            runStatement(server,
                         QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(quoted(r.table), columns.join(QStringLiteral(", "))),
                         {}, serverFailed);
            // COMMENT ON accepts only a constant, not a bound value, so the declared type is
            // written in through literal.
            for (int i = 0; i < r.fields.size(); ++i)
                runStatement(
                    server,
                    QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                        .arg(quoted(r.table), quoted(r.fields[i].name), literal(r.declared[i])),
                    {}, serverFailed);
            // rowid comes first, so field i is value i + 1 of each row.
            QSqlQuery rows =
                runStatement(file,
                             QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                 .arg(names.join(QStringLiteral(", ")), quoted(r.table)),
                             {}, fileFailed);
            QSqlQuery insert(server);
            if (!insert.prepare(QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                                    .arg(quoted(r.table), names.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")))))
                throw serverFailed(engineText(insert.lastError()));
            while (rows.next()) {
                insert.addBindValue(rows.value(0).toLongLong());
                for (int i = 0; i < r.fields.size(); ++i) {
                    const QVariant value = rows.value(i + 1);
                    // A null is bound as a null of the column's own type: QByteArray for bytea,
                    // QString for text.
                    if (r.fields[i].kind == RegisterField::Kind::Picture)
                        insert.addBindValue(value.isNull()
                                                ? QVariant(QMetaType::fromType<QByteArray>())
                                                : QVariant(value.toByteArray()));
                    else
                        // Numbers another tool stored as numbers go over as the program reads
                        // them.
                        insert.addBindValue(value.isNull()
                                                ? QVariant(QMetaType::fromType<QString>())
                                                : QVariant(RegisterText::textForm(value)));
                }
                // Any refused row throws at once; the caller's transaction holds whatever was
                // already inserted.
                if (!insert.exec())
                    throw serverFailed(engineText(insert.lastError()));
            }
            // Changes are counted from here on: counted through the copy, every record would
            // update the one count row again within the one transaction, slower with each.
            runStatement(server,
                         QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE "
                                        "OR TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE "
                                        "FUNCTION register_changed()")
                             .arg(quoted(r.table + QStringLiteral("_changed")), quoted(r.table)),
                         {}, serverFailed);
        } catch (...) {
            // The queries made inside the try are already destroyed here; the handle is cleared
            // too before removeDatabase, because Qt keeps a connection in use while any handle
            // refers to it.
            file.close();
            file = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
        // On success the handle ends with this block, before the name is freed below.
        file.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

}  // namespace

namespace ServerSchema {

// Its one parameter is the table name as the trigger records it, TG_TABLE_NAME, without quotes.
QString versionQuery() {
    return QStringLiteral("SELECT version FROM register_versions WHERE name = ?");
}

QStringList tableNames(QSqlDatabase& db, const std::function<AppError(const QString&)>& failed) {
    // current_schema() keeps the list to the first schema of the search path, where copyRegisters
    // created the tables.
    QSqlQuery q = runStatement(
        db, QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"),
        {}, failed);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList tableNames(QSqlDatabase& db) {
    // Without a maker of its own, the reason alone becomes the AppError.
    return tableNames(db, [](const QString& reason) { return AppError(reason); });
}

// completeBaseName drops only the last suffix ("a.b.db" gives "a.b"); when several tables differ
// only by case, the last one listed wins.
QString registerTable(const QStringList& tables, const QString& fileName) {
    const QString base = QFileInfo(fileName).completeBaseName();
    QString table;
    for (const QString& name : tables)
        if (CaseFold(name) == CaseFold(base))
            table = name;
    return table;
}

bool holdsRegisters(QSqlDatabase& db) {
    // register_versions is made first in copyRegisters, within the same transaction as the
    // registers, so its presence is read as a server already seeded.
    return tableNames(db).contains(QStringLiteral("register_versions"));
}

void copyRegisters(const QString& folder, QSqlDatabase& server, const QString& serverName) {
    const auto serverFailed = [&](const QString& reason) {
        return AppError(QStringLiteral("Регистрите не могат да бъдат създадени на сървъра %1: %2")
                            .arg(serverName, reason));
    };
    // The versioning table and function come first because each register's trigger calls
    // register_changed().
    for (const char* statement : kVersioning)
        runStatement(server, QLatin1String(statement), {}, serverFailed);
    // Each register's file is looked for in `folder` under its file name, in the order
    // Registers::all gives.
    for (const Registers::Info& r : Registers::all())
        copyRegister(QDir(folder).filePath(r.fileName), r.fileName, server, serverFailed);
}

void seedServer(const ServerSetting& setting, const QString& seedFolder) {
    QSqlDatabase db = ServerConnection::open(setting, QStringLiteral("server-seed"));
    // Errors are reported as failures of an operation on "регистрите", through the same messages
    // as any other server failure.
    const auto failed = [&](const QString& reason) {
        return ServerConnection::failure(setting, QStringLiteral("регистрите"), QSqlError(reason),
                                         db);
    };
    try {
        // The engine serves only to give the transaction and the lock their PostgreSQL forms.
        const ServerEngine engine(setting);
        TransactionGuard transaction(db, engine, failed);
        // A second desk seeding at once waits here until the first commits, then finds
        // register_versions and copies nothing.
        engine.lockKey(db, kSeedLock, failed);
        if (!holdsRegisters(db))
            copyRegisters(seedFolder, db, setting.name());
        transaction.commit();
    } catch (...) {
        // The connection is closed and its name freed on both paths; the error goes on to the
        // caller.
        ServerConnection::close(db);
        throw;
    }
    ServerConnection::close(db);
}

}  // namespace ServerSchema
