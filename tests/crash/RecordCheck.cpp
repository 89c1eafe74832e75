/*
 * Reads the state a start folder's files are left in and fills a `RecordCheck`. It collects SQLite
 * integrity lines and the invoice numbers of firm 1 with any pictures they lack. It also reads
 * document ids without texts, the counter from Firm.db and the first stock quantity. `readRecord`
 * runs the same queries through either `queryFile` on local files or a server connection. `agrees`
 * checks the recorded numbers against the counter.
 */
#include "RecordCheck.h"

#include "core/platform/AppError.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerSetting.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <stdexcept>

namespace {

using Row = std::function<void(QSqlQuery&)>;
// Runs a query on the register file `file` (on a server: on its database) and hands over its rows.
using Query = std::function<void(const QString& file, const QString& sql, const Row& row)>;

void queryFile(const QString& path, const QString& sql, const Row& row) {
    const QString name = QStringLiteral("record-check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // If the file cannot be opened or the query fails, no rows are handed over and the result
        // fields keep their defaults.
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    row(q);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void readRecord(const Query& query, const QDir& pictures, RecordCheck& c) {
    const QString record = QStringLiteral("documents.db");
    // The numbers are sorted so that `agrees` can compare them by position.
    query(record,
          QStringLiteral("SELECT number_value, picture_file FROM documents WHERE firm = 1 AND "
                         "series = 'invoice' ORDER BY number_value"),
          [&](QSqlQuery& q) {
              c.numbers << q.value(0).toLongLong();
              if (!QFile::exists(pictures.filePath(q.value(1).toString())))
                  c.missingPictures << q.value(1).toString();
          });
    query(record,
          QStringLiteral("SELECT id FROM documents d WHERE NOT EXISTS "
                         "(SELECT 1 FROM document_texts t WHERE t.id = d.id) ORDER BY id"),
          [&](QSqlQuery& q) { c.withoutText << q.value(0).toLongLong(); });
    query(QStringLiteral("Firm.db"),
          QStringLiteral("SELECT \"Фактура №\" FROM \"Firm\" ORDER BY rowid LIMIT 1"),
          [&](QSqlQuery& q) { c.counter = q.value(0).toString().toLongLong(); });
    query(QStringLiteral("stock.db"),
          QStringLiteral("SELECT \"К-во\" FROM stock ORDER BY rowid LIMIT 1"),
          [&](QSqlQuery& q) { c.stock = q.value(0).toString(); });
}

void readServer(const ServerSetting& server, const QDir& pictures, RecordCheck& c) {
    const QString name = QStringLiteral("record-check-server");
    QSqlDatabase db;
    try {
        db = ServerConnection::open(server, name);
    } catch (const AppError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
    // The file name is ignored, because on a server every query goes to the one connection.
    const auto query = [&](const QString&, const QString& sql, const Row& row) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const QString error = q.lastError().text();
            // The query is released before the connection is closed, so no open query is holding
            // it.
            q = QSqlQuery();
            ServerConnection::close(db);
            throw std::runtime_error((sql + QStringLiteral(": ") + error).toStdString());
        }
        while (q.next())
            row(q);
    };
    readRecord(query, pictures, c);
    ServerConnection::close(db);
}

}  // namespace

RecordCheck RecordCheck::of(const QString& start) {
    const QDir db(QDir(start).filePath(QStringLiteral("DB")));
    const QDir pictures(QDir(start).filePath(QStringLiteral("pictures")));
    RecordCheck c;
    // On a server no integrity lines are read.
    if (const std::optional<ServerSetting> server = ServerSetting::forStartFolder(start)) {
        readServer(*server, pictures, c);
        return c;
    }
    for (const QString& file :
         {QStringLiteral("documents.db"), QStringLiteral("Firm.db"), QStringLiteral("stock.db")})
        queryFile(db.filePath(file), QStringLiteral("PRAGMA integrity_check"),
                  [&](QSqlQuery& q) { c.integrity << file + u' ' + q.value(0).toString(); });
    // A missing documents.db counts as whole; the first line is documents.db's because the loop
    // above reads that file first.
    if (!QFile::exists(db.filePath(QStringLiteral("documents.db"))))
        c.integrity.replace(0, QStringLiteral("documents.db ok"));  // nothing issued yet
    readRecord([&](const QString& file, const QString& sql,
                   const Row& row) { queryFile(db.filePath(file), sql, row); },
               pictures, c);
    return c;
}

// For example, numbers {1, 2, 3} with counter 3 agree. {1, 3} fails at position 1, and {1, 2} with
// counter 3 fails at the final check.
bool RecordCheck::agrees() const {
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] != i + 1)
            return false;
    return counter == numbers.size();
}
