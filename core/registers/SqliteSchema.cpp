/*
 * Reads an SQLite file's catalogue through a read-only connection of its own. Each table becomes
 * one line with its columns sorted, and every other object becomes its catalogue line, so two
 * readings compare line by line through differences().
 */
#include "core/registers/SqliteSchema.h"

#include "core/platform/AppError.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString quotedName(QString name) {
    return u'"' + name.replace(u'"', QLatin1String("\"\"")) + u'"';
}

}  // namespace

SqliteSchema SqliteSchema::read(const QString& path) {
    SqliteSchema schema;
    QString problem;
    // A fresh name keeps this connection from clashing with one already open in the program.
    const QString connection = QStringLiteral("schema-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
                problem = q.lastError().text();
            struct Object {
                QString type, name, table, sql;
            };
            QList<Object> objects;
            while (q.next())
                objects << Object{q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString(), q.value(3).toString()};
            for (const Object& o : objects) {
                if (o.type == u"table" && o.name.startsWith(QLatin1String("sqlite_stat")))
                    continue;
                schema.objects_ << o.type + u' ' + o.name;
                if (o.type != u"table") {
                    schema.lines_
                        << QStringLiteral("%1 %2 on %3: %4").arg(o.type, o.name, o.table, o.sql);
                    continue;
                }
                QSqlQuery c(db);
                if (!c.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(o.name))))
                    problem = c.lastError().text();
                QStringList columns;
                // The column number from table_info is left out, so columns added in another order
                // give the same line of name, type, notnull, default and pk.
                while (c.next())
                    columns << QStringList{c.value(1).toString(), c.value(2).toString(),
                                           c.value(3).toString(), c.value(4).toString(),
                                           c.value(5).toString()}
                                   .join(u' ');
                columns.sort();
                schema.lines_ << QStringLiteral("table %1 (%2)")
                                     .arg(o.name, columns.join(QLatin1String(", ")));
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The error is thrown only after the connection name has been freed.
    if (!problem.isEmpty())
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде прочетен: %2")
                           .arg(QDir::toNativeSeparators(path), problem));
    schema.lines_.sort();
    schema.objects_.sort();
    return schema;
}

QStringList SqliteSchema::objects() const {
    return objects_;
}

QStringList SqliteSchema::differences(const SqliteSchema& expected) const {
    // Lines are matched by presence alone. A trigger only in this file gives "+ trigger ...", and
    // one only in `expected` gives "- ...".
    QStringList different;
    for (const QString& line : lines_)
        if (!expected.lines_.contains(line))
            different << QStringLiteral("+ ") + line;
    for (const QString& line : expected.lines_)
        if (!lines_.contains(line))
            different << QStringLiteral("- ") + line;
    return different;
}
