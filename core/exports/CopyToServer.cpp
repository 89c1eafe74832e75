#include "core/exports/CopyToServer.h"

#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"
#include "core/record/DocumentRecord.h"
#include "core/record/RecordSql.h"
#include "core/registers/CaseFold.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerEngine.h"
#include "core/registers/ServerSchema.h"
#include "core/registers/ServerSetting.h"
#include "core/registers/SqlStatement.h"
#include "core/registers/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using RecordSql::quoted;
using RecordSql::run;

namespace {

using Failed = std::function<AppError(const QString&)>;

// The record's tables in the order their references allow: a document names its logo, a text
// its document and a payment, a link of the chain its row.
const char* const kRecordTables[] = {"logos", "documents", "document_texts", "payments",
                                     "record_chain"};

// How many of the tables found a refusal names.
constexpr int kTablesNamed = 5;

QString sentence(const QString& text) {
    return text.endsWith(u'.') ? text : text + u'.';
}

QStringList serverTables(QSqlDatabase& db, const Failed& failed) {
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = "
                                     "current_schema() ORDER BY tablename"),
                      {}, failed);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void refuseUnlessEmpty(QSqlDatabase& db, const QString& serverName, const Failed& failed) {
    const QStringList tables = serverTables(db, failed);
    if (tables.isEmpty())
        return;
    QString named = tables.mid(0, kTablesNamed).join(QStringLiteral(", "));
    if (tables.size() > kTablesNamed)
        named += QStringLiteral(" и още %1").arg(tables.size() - kTablesNamed);
    throw AppError(QStringLiteral("Базата данни на сървъра %1 вече съдържа данни (таблици: %2); "
                                  "фирма се копира само в празна база данни.")
                       .arg(serverName, named));
}

// The records each register got on the server, found by name as the program finds them there.
QList<CopiedFirm::Register> countRecords(QSqlDatabase& db, const Failed& failed,
                                         const QString& serverName) {
    const QStringList tables = serverTables(db, failed);
    QList<CopiedFirm::Register> counted;
    for (const Registers::Info& r : Registers::all()) {
        const QString table = ServerSchema::registerTable(tables, r.fileName);
        if (table.isEmpty())
            throw AppError(QStringLiteral("Таблицата в \"%1\" не е наречена \"%2\", а под друго "
                                          "име програмата не я намира на сървъра %3.")
                               .arg(r.fileName, QFileInfo(r.fileName).completeBaseName(),
                                    serverName));
        QSqlQuery q =
            run(db, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)), {}, failed);
        counted << CopiedFirm::Register{r.fileName, r.caption, q.next() ? q.value(0).toInt() : 0};
    }
    return counted;
}

// The value of column `i` as the server must get it. SQLite hands a zero-length blob (a document
// without a logo) over as a null byte array, which the server's driver would send as NULL.
QVariant serverValue(const QSqlQuery& rows, int i) {
    const QVariant value = rows.value(i);
    if (!rows.isNull(i) && value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())
        return QByteArray("");
    return value;
}

// The record file, opened for reading only, for the time of the copy.
class RecordFile {
public:
    RecordFile(const QString& path, Failed failed) : failed_(std::move(failed)) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db_.setDatabaseName(path);
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db_.open()) {
            const QString reason = engineText(db_.lastError());
            close();
            throw failed_(reason);
        }
    }
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Copies `table`, one of the record's own, whole (ids and keys kept) into the same table on
    // the server through `insert`; returns the number of rows.
    int copyTo(QSqlDatabase& server, QSqlQuery& insert, const QString& table,
               const Failed& serverFailed) {
        QSqlQuery c = run(server,
                          QStringLiteral("SELECT column_name FROM information_schema.columns "
                                         "WHERE table_schema = current_schema() AND table_name "
                                         "= '%1' ORDER BY ordinal_position")
                              .arg(table),
                          {}, serverFailed);
        QStringList columns;
        QStringList marks;
        while (c.next()) {
            columns << quoted(c.value(0).toString());
            marks << QStringLiteral("?");
        }
        const QString list = columns.join(QStringLiteral(", "));
        QSqlQuery rows =
            run(db_, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(list, quoted(table)), {},
                failed_);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(table), list, marks.join(QStringLiteral(", ")))))
            throw serverFailed(engineText(insert.lastError()));
        int copied = 0;
        while (rows.next()) {
            for (int i = 0; i < columns.size(); ++i)
                insert.addBindValue(serverValue(rows, i));
            if (!insert.exec())
                throw serverFailed(engineText(insert.lastError()));
            ++copied;
        }
        if (rows.lastError().isValid())
            throw failed_(engineText(rows.lastError()));
        return copied;
    }

private:
    static constexpr const char* kName = "copy-to-server-record";

    void close() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(kName));
    }

    Failed failed_;
    QSqlDatabase db_;
};

QSqlDatabase connect(const ServerSetting& server) {
    const QString name = QStringLiteral("copy-to-server");
    QString reason = QStringLiteral("липсва драйверът на Qt за PostgreSQL (QPSQL)");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (db.isValid()) {
            // Nobody is asked for a password here: a script cannot answer, and one typed on the
            // command line would stay in the shell's history. libpq finds it by itself.
            db.setConnectOptions(server.connectionString());
            if (db.open())
                return db;
            reason = db.lastError().databaseText().trimmed();
            if (reason.isEmpty())
                reason = db.lastError().driverText().trimmed();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (reason.contains(QLatin1String("no password supplied")) ||
        reason.contains(QLatin1String("password authentication failed")))
        throw AppError(QStringLiteral("Сървърът %1 иска парола, а такава не е дадена или не е "
                                      "приета (%2). Командата не пита за парола: запишете я във "
                                      "файла за пароли на PostgreSQL (~/.pgpass) или в "
                                      "променливата PGPASSWORD. Нищо не е копирано.")
                           .arg(server.name(), reason));
    throw AppError(QStringLiteral("Няма връзка със сървъра %1: %2. Нищо не е копирано.")
                       .arg(server.name(), reason));
}

}  // namespace

CopiedFirm CopyToServer(const QString& startFolder, const QString& connectionString) {
    const QDir start(startFolder);
    const QString settingFile = start.filePath(ServerSetting::kFileName);
    if (QFileInfo::exists(settingFile))
        throw AppError(
            QStringLiteral("Началната папка \"%1\" вече работи със сървър: файлът "
                           "\"%2\" го назовава. Нищо не е копирано.")
                .arg(QDir::toNativeSeparators(startFolder), QDir::toNativeSeparators(settingFile)));
    // Registers already moved once are not moved again: the server has them, newer.
    ServerSetting::forStartFolder(startFolder);
    const QString registerFolder = start.filePath(QStringLiteral("DB"));
    if (!QFileInfo(registerFolder).isDir())
        throw AppError(QStringLiteral("Няма папка с регистри \"%1\". Нищо не е копирано.")
                           .arg(QDir::toNativeSeparators(registerFolder)));
    const ServerSetting server =
        ServerSetting::parse(connectionString, QStringLiteral("командата copy-to-server"));

    // The record is checked as the program checks it before it is read; opening it must not
    // make one where there was none, and an empty file holds no documents yet.
    const QString recordPath = QDir(registerFolder).filePath(DocumentRecord::kFileName);
    const bool hasRecord = QFileInfo(recordPath).isFile() && QFileInfo(recordPath).size() > 0;
    if (hasRecord) {
        const DocumentRecord checked(registerFolder);
    }

    CopiedFirm copied;
    copied.serverName = server.name();
    copied.settingFile = settingFile;
    QSqlDatabase db = connect(server);
    const Failed failed = [&](const QString& reason) {
        return ServerConnection::failure(
            server, QStringLiteral("регистрите и издадените документи"), QSqlError(reason), db);
    };
    try {
        // Made before the transaction, so that its prepared statement is freed after the
        // rollback rather than inside a transaction the server has already failed.
        QSqlQuery insert(db);
        try {
            const ServerEngine engine(server);
            TransactionGuard transaction(db, engine, failed);
            refuseUnlessEmpty(db, server.name(), failed);
            ServerSchema::copyRegisters(registerFolder, db, server.name());
            copied.registers = countRecords(db, failed, server.name());
            DocumentRecord::createOnServer(db, engine);
            if (hasRecord) {
                const auto fileFailed = [&](const QString& reason) {
                    return AppError(QStringLiteral("Издадените документи във файла \"%1\" не "
                                                   "могат да бъдат прочетени: %2")
                                        .arg(QDir::toNativeSeparators(recordPath), reason));
                };
                RecordFile record(recordPath, fileFailed);
                for (const char* table : kRecordTables) {
                    const int rows = record.copyTo(db, insert, QLatin1String(table), failed);
                    if (qstrcmp(table, "documents") == 0)
                        copied.documents = rows;
                }
            }
            // The next issue on the server takes the id after the last one copied.
            run(db,
                QStringLiteral("SELECT setval(pg_get_serial_sequence('documents', 'id'), "
                               "coalesce(max(id), 0) + 1, false) FROM documents"),
                {}, failed);
            run(db,
                QStringLiteral("SELECT setval(pg_get_serial_sequence('payments', 'id'), "
                               "coalesce(max(id), 0) + 1, false) FROM payments"),
                {}, failed);
            transaction.commit();
        } catch (const AppError& e) {
            throw AppError(QStringLiteral("%1 Фирмата не е копирана: нищо не е записано на "
                                          "сървъра %2.")
                               .arg(sentence(e.message()), server.name()));
        }
    } catch (...) {
        ServerConnection::close(db);
        throw;
    }
    ServerConnection::close(db);

    // From now on the files are the firm as it was at the move; the program refuses them, should
    // "server.txt" go missing, rather than issue again the numbers the server issues.
    copied.movedMark = QDir(registerFolder).filePath(ServerSetting::kMovedFileName);
    try {
        ServerSetting::markMoved(startFolder, connectionString);
    } catch (const AppError& e) {
        throw AppError(QStringLiteral("Фирмата е копирана на сървъра %1, но файловете в \"%2\" "
                                      "не могат да бъдат отбелязани като преместени: %3 Не "
                                      "работете повече с тях.")
                           .arg(server.name(), QDir::toNativeSeparators(registerFolder),
                                sentence(e.message())));
    }

    QByteArray setting = connectionString.toUtf8();
    if (!setting.endsWith('\n'))
        setting += '\n';
    try {
        replaceFile(settingFile, setting);
    } catch (const AppError& e) {
        throw AppError(
            QStringLiteral("Фирмата е копирана на сървъра %1, но началната папка не "
                           "премина към него: %2 Запишете низа за връзка във файла "
                           "\"%3\".")
                .arg(server.name(), sentence(e.message()), QDir::toNativeSeparators(settingFile)));
    }
    return copied;
}
