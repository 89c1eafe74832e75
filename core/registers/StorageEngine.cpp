/*
 * Holds what both engines share: choosing one from the folder's server setting, closing
 * connections, naming objects in a schema, keeping a prepared statement and turning failures into
 * the program's errors.
 */
#include "core/registers/StorageEngine.h"

#include "core/registers/FileEngine.h"
#include "core/registers/RegisterError.h"
#include "core/registers/ScanRows.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerEngine.h"
#include "core/registers/ServerSetting.h"

#include <QFileInfo>

std::unique_ptr<StorageEngine> StorageEngine::forFolder(const QString& registerFolder) {
    if (std::optional<ServerSetting> server = ServerSetting::forRegisterFolder(registerFolder))
        return std::make_unique<ServerEngine>(*server);
    return std::make_unique<FileEngine>();
}

void StorageEngine::close(QSqlDatabase& db) {
    ServerConnection::close(db);
}

// "firms" and "Firm" give "firms.Firm"; an empty schema, as on the server, leaves the name alone.
QString StorageEngine::qualified(const QString& schema, const QString& name) {
    return schema.isEmpty() ? name : schema + u'.' + name;
}

QSqlQuery& StorageEngine::prepareOnce(QSqlQuery& kept, const QSqlDatabase& db, const QString& sql,
                                      const std::function<AppError(const QSqlError&)>& failed) {
    // After a prepare, lastQuery() holds the statement, so the same text reuses the query already
    // prepared.
    if (kept.lastQuery() != sql) {
        kept = QSqlQuery(db);
        kept.setForwardOnly(true);
        if (!kept.prepare(sql)) {
            // The error is copied before `kept` is emptied. An emptied query has no lastQuery, so
            // the next call prepares again.
            const QSqlError error = kept.lastError();
            kept = QSqlQuery();
            throw failed(error);
        }
    }
    return kept;
}

// Without a table name, the file's name without its extension stands in: "Firm.db" gives "Firm". A
// file's error comes from RegisterError::engine, which ignores the text `failure` passes.
AppError StorageEngine::tableFailure(const QSqlDatabase& db, const QString& fileName,
                                     const QString& table, const QSqlError& error) const {
    // On the server a register is a table of the firm's database, and is named so.
    return failure(db,
                   QStringLiteral("таблицата \"%1\"")
                       .arg(table.isEmpty() ? QFileInfo(fileName).completeBaseName() : table),
                   error, [&](const QString&) { return RegisterError::engine(fileName, error); });
}

void StorageEngine::scan(const QSqlDatabase& db, const QString& sql,
                         const std::function<void(const ScanRow&)>& row,
                         const std::function<AppError(const QSqlError&)>& failed) const {
    // An empty message becomes a connection error named "no connection"; any other message becomes
    // the text of a plain error.
    scanRows(db, sql, row, [&](const QString& message) {
        return failed(message.isEmpty() ? QSqlError(QStringLiteral("no connection"), QString(),
                                                    QSqlError::ConnectionError)
                                        : QSqlError(message));
    });
}
