/*
 * Builds a fresh folder for one test whose DB subfolder is seeded with the medium's register
 * files, and gives tests direct SQL access to those registers beside the program's own engine. For
 * the server engine, the constructor copies the registers into a scratch server database in one
 * transaction, writes the connection string into the folder's setting file and only then deletes
 * the register files. Every accessor goes through withDatabase. On the server it reuses the one
 * connection held open for the fixture's life. On files it opens a fresh SQLite connection per
 * call and removes it before returning.
 */
#include "StartFolder.h"

#include "core/registers/Registers.h"
#include "core/registers/SeedRegisters.h"
#include "core/registers/ServerSchema.h"
#include "core/registers/ServerSetting.h"
#include "core/registers/SqlStatement.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>
#include "core/platform/AppError.h"

namespace {

// One connection per call, closed before the program's engine looks at the file again.
template <typename F>
void withFile(const QString& path, F body) {
    // A fixed name is enough because each call removes its connection before returning; a body
    // that called withFile again would collide with it.
    const QString name = QStringLiteral("test-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot open " + path.toStdString());
        // Turning off synchronous writes only speeds up the test's writes; the query object is
        // thrown away at once.
        QSqlQuery(QStringLiteral("PRAGMA synchronous = OFF"), db);
        body(db);
        db.close();
    }
    // The QSqlDatabase copy has already left its scope here, so Qt removes a connection that
    // nothing still uses.
    QSqlDatabase::removeDatabase(name);
}

// Each server fixture takes the next number, so several StartFolders alive at once get distinct
// connection names.
int serverFixtures = 0;

}  // namespace

StartFolder::StartFolder(Engine engine) : engine_(engine) {
    // The files are seeded for both engines, because the server copy below reads its registers
    // from them.
    seedRegisters(folder_.path(), QStringLiteral(QM_MEDIUM_DB_DIR));
    if (engine_ == Engine::Files)
        return;
    server_ = std::make_unique<ScratchDatabase>();
    serverConnectionName_ = QStringLiteral("test-fixture-server-%1").arg(++serverFixtures);
    const QString failure = openServerConnection(serverConnectionName_, server_->connectionString());
    if (!failure.isEmpty())
        throw std::runtime_error("cannot reach the test server: " + failure.toStdString());
    QSqlDatabase db = QSqlDatabase::database(serverConnectionName_);
    // runStatement receives a maker of AppError for any failure reason.
    const auto failed = [](const QString& reason) { return AppError(reason); };
    // BEGIN and COMMIT put the copy of every register into a single transaction.
    runStatement(db, QStringLiteral("BEGIN"), {}, failed);
    ServerSchema::copyRegisters(dbFolder(), db, server_->name());
    runStatement(db, QStringLiteral("COMMIT"), {}, failed);
    // The setting file goes in the folder's root, not in DB.
    QFile setting(QDir(path()).filePath(ServerSetting::kFileName));
    if (!setting.open(QIODevice::WriteOnly) ||
        setting.write(server_->connectionString().toUtf8()) < 0)
        throw std::runtime_error("cannot write server.txt");
    setting.close();
    // The files are removed only after the copy has read them, so the program can reach the
    // registers only through the server.
    for (const Registers::Info& r : Registers::all())
        QFile::remove(dbFile(r.fileName));
}

StartFolder::~StartFolder() {
    // Only server fixtures have a connection name; passing false fetches the connection without
    // opening it again.
    if (!serverConnectionName_.isEmpty()) {
        QSqlDatabase::database(serverConnectionName_, false).close();
        QSqlDatabase::removeDatabase(serverConnectionName_);
    }
}

QString StartFolder::serverConnection() const {
    return server_ ? server_->connectionString() : QString();
}

template <typename F>
void StartFolder::withDatabase(const QString& file, F body) const {
    // On the server every register lives in one database, so the file argument is not used.
    if (server_) {
        QSqlDatabase db = QSqlDatabase::database(serverConnectionName_);
        body(db);
        return;
    }
    withFile(dbFile(file), body);
}

QString StartFolder::dbFolder() const {
    return QDir(path()).filePath(QStringLiteral("DB"));
}

QString StartFolder::dbFile(const QString& name) const {
    return QDir(dbFolder()).filePath(name);
}

void StartFolder::exec(const QString& file, const QString& sql, const QVariantList& values) const {
    withDatabase(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The server prepares no CREATE or BEGIN: a statement without values runs as it stands.
        if (values.isEmpty() ? !q.exec(sql) : !q.prepare(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        // After prepare, values are bound by position in list order.
        for (const QVariant& v : values)
            q.addBindValue(v);
        // A statement without values has already run in the first check, so it must not run twice.
        if (!values.isEmpty() && !q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    });
}

QStringList StartFolder::rows(const QString& file, const QString& sql) const {
    QStringList result;
    withDatabase(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        // Each row's values are joined with '|'; for example, the row (1, 'a') gives "1|a".
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            result << values.join(u'|');
        }
    });
    return result;
}

QByteArray StartFolder::snapshot(const QString& file) const {
    // On files a missing or unreadable file gives an empty array.
    if (!onServer()) {
        QFile f(dbFile(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Firm.db maps to the quoted Firm table and any other file name to the three record tables;
    // ORDER BY 1 makes row order repeatable across snapshots.
    const QStringList tables =
        file == u"Firm.db" ? QStringList{QStringLiteral("\"Firm\"")}
                           : QStringList{QStringLiteral("documents"),
                                         QStringLiteral("document_texts"), QStringLiteral("logos")};
    QStringList all;
    for (const QString& table : tables)
        all << rows(file, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1"));
    return all.join(u'\n').toUtf8();
}

void StartFolder::addCustomer(const QString& firm, const QString& id, const QString& address) {
    // The server gets an explicit rowid of max plus one, which is 1 on an empty table and 3 after
    // rows 1 and 2; on files SQLite assigns the rowid itself.
    exec(QStringLiteral("customer.db"),
         onServer() ? QStringLiteral("INSERT INTO customer (rowid, \"Фирма\", \"Идент №\", \"Адрес\") "
                                     "VALUES ((SELECT coalesce(max(rowid), 0) + 1 FROM customer), "
                                     "?, ?, ?)")
                    : QStringLiteral("INSERT INTO customer (\"Фирма\", \"Идент №\", \"Адрес\") "
                                     "VALUES (?, ?, ?)"),
         {firm, id, address});
}

// The five values fill the table's columns in order; on the server, the order column computed
// first comes before them.
void StartFolder::addGoods(const QString& number, const QString& description,
                           const QString& measure, const QString& quantity, const QString& price) {
    // On the server the records' order is a column of the table's own, set as the file's
    // engine sets its row ids: after the last.
    exec(QStringLiteral("stock.db"),
         onServer() ? QStringLiteral("INSERT INTO stock VALUES ((SELECT coalesce(max(rowid), 0) + 1 "
                                     "FROM stock), ?, ?, ?, ?, ?)")
                    : QStringLiteral("INSERT INTO stock VALUES (?, ?, ?, ?, ?)"),
         {number, description, measure, quantity, price});
}
