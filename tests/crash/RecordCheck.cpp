#include "RecordCheck.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

void query(const QString& path, const QString& sql, const std::function<void(QSqlQuery&)>& row) {
    const QString name = QStringLiteral("record-check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    row(q);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

RecordCheck RecordCheck::of(const QString& start) {
    const QDir db(QDir(start).filePath(QStringLiteral("DB")));
    const QDir pictures(QDir(start).filePath(QStringLiteral("pictures")));
    RecordCheck c;
    for (const QString file : {QStringLiteral("documents.db"), QStringLiteral("Firm.db")})
        query(db.filePath(file), QStringLiteral("PRAGMA integrity_check"),
              [&](QSqlQuery& q) { c.integrity << file + u' ' + q.value(0).toString(); });
    if (!QFile::exists(db.filePath(QStringLiteral("documents.db"))))
        c.integrity.replace(0, QStringLiteral("documents.db ok"));  // nothing issued yet
    query(db.filePath(QStringLiteral("documents.db")),
          QStringLiteral("SELECT number_value, picture_file FROM documents WHERE firm = 1 AND "
                         "series = 'invoice' ORDER BY number_value"),
          [&](QSqlQuery& q) {
              c.numbers << q.value(0).toLongLong();
              if (!QFile::exists(pictures.filePath(q.value(1).toString())))
                  c.missingPictures << q.value(1).toString();
          });
    query(db.filePath(QStringLiteral("Firm.db")),
          QStringLiteral("SELECT \"Фактура №\" FROM Firm ORDER BY rowid LIMIT 1"),
          [&](QSqlQuery& q) { c.counter = q.value(0).toString().toLongLong(); });
    return c;
}

bool RecordCheck::agrees() const {
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] != i + 1)
            return false;
    return counter == numbers.size();
}
