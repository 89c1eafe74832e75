#include "core/registers/FileEngine.h"

#include "core/registers/RegisterText.h"
#include "core/registers/SqlStatement.h"

#include <QDir>
#include <QFileInfo>

namespace {

AppError missingFile(const QString& path) {
    return AppError(
        QStringLiteral("Таблицата \"%1\" не може да бъде отворена: файлът не съществува")
            .arg(QDir::toNativeSeparators(path)));
}

}  // namespace

QString FileEngine::place(const QString& path) const {
    // The path is quoted, with native separators, as messages show it.
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

QSqlDatabase FileEngine::open(const QString& connectionName, const QString& path, bool create,
                              const Failed& failed) const {
    // SQLite would otherwise make a new empty file at the path.
    if (!create && !QFileInfo(path).isFile())
        throw missingFile(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // A locked file is waited for up to 5000 ms before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString reason = engineText(db.lastError());
        close(db);
        throw failed(reason);
    }
    // Searches read whole columns again and again; mapped into memory, the file's pages are not
    // copied for every read.
    QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db);
    return db;
}

void FileEngine::makeDurable(QSqlDatabase& db, const Failed& failed) const {
    // A write-ahead log would keep recent changes in a second file beside the register.
    runStatement(db, QStringLiteral("PRAGMA journal_mode = DELETE"), {}, failed);
    runStatement(db, QStringLiteral("PRAGMA synchronous = FULL"), {}, failed);
}

QString FileEngine::beginWrite() const {
    // IMMEDIATE takes the write lock at BEGIN, so a second writer waits or fails there rather than
    // partway through its changes.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QStringList FileEngine::tableNames(QSqlDatabase& db, const QString& schema,
                                   const Failed& failed) const {
    // SQLite's own sqlite_ tables are left out. The underscore is escaped because LIKE takes a
    // bare one as any character.
    QSqlQuery q = runStatement(db,
                               QStringLiteral("SELECT name FROM %1 WHERE type = 'table' AND name "
                                              "NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                                   .arg(qualified(schema, QStringLiteral("sqlite_master"))),
                               {}, failed);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString FileEngine::registerTable(QSqlDatabase& db, const QString& schema, const QString& fileName,
                                  const QString& shownAs, const Failed& failed) const {
    // A register file holds one table; should it hold more, the one named after the file.
    const QStringList names = tableNames(db, schema, failed);
    if (names.size() == 1)
        return names.first();
    // Both sides pass through RegisterText::fold. The file name is taken without its last suffix.
    const QString base = RegisterText::fold(QFileInfo(fileName).completeBaseName());
    for (const QString& name : names)
        if (RegisterText::fold(name) == base)
            return name;
    throw AppError(QStringLiteral("Файлът \"%1\" не съдържа таблица на регистър").arg(shownAs));
}

QList<StorageEngine::Column> FileEngine::columns(QSqlDatabase& db, const QString& schema,
                                                 const QString& quotedTable,
                                                 const Failed& failed) const {
    QSqlQuery q =
        runStatement(db,
                     QStringLiteral("PRAGMA %1(%2)")
                         .arg(qualified(schema, QStringLiteral("table_info")), quotedTable),
                     {}, failed);
    QList<Column> columns;
    while (q.next())
        columns << Column{q.value(1).toString(), q.value(2).toString()};
    return columns;
}

// data_version changes when another connection commits to the file, not for this connection's own
// writes. The query and table arguments are unused here.
qint64 FileEngine::changeCount(QSqlQuery&, const QSqlDatabase& db, const QString&,
                               const Failed& failed) const {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        throw failed(engineText(q.lastError()));
    return q.value(0).toLongLong();
}

QString FileEngine::attach(QSqlDatabase& db, const QString& path, const QString& alias) const {
    if (!QFileInfo(path).isFile())
        throw missingFile(path);
    const QString name = QFileInfo(path).fileName();
    const auto failed = [&](const QString& reason) {
        return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(name, reason));
    };
    // The path is bound as a value; the alias goes into the statement text as given.
    runStatement(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path}, failed);
    try {
        // The same engine rules as the register's own connection; the rollback journal also
        // makes the commit over all the files atomic.
        runStatement(db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(alias), {}, failed);
        runStatement(db, QStringLiteral("PRAGMA %1.synchronous = FULL").arg(alias), {}, failed);
    } catch (...) {
        detach(db, alias);
        throw;
    }
    return alias;
}

void FileEngine::detach(QSqlDatabase& db, const QString& alias) const {
    QSqlQuery(QStringLiteral("DETACH DATABASE %1").arg(alias), db);
}

QString FileEngine::jsonText(const QString& column, const QStringList& keys) const {
    // For column data and keys a and b this gives json_extract(data, '$.a.b').
    return QStringLiteral("json_extract(%1, '$.%2')").arg(column, keys.join(u'.'));
}

AppError FileEngine::failure(const QSqlDatabase&, const QString&, const QSqlError& error,
                             const Failed& inFile) const {
    // Only SQLite's text is used; the connection and the register name are ignored.
    return inFile(engineText(error));
}
