#include "StartFolder.h"

#include "registers/SeedRegisters.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// One connection per call, closed before the program's engine looks at the file again.
template <typename F>
void withFile(const QString& path, F body) {
    const QString name = QStringLiteral("test-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot open " + path.toStdString());
        QSqlQuery(QStringLiteral("PRAGMA synchronous = OFF"), db);
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

StartFolder::StartFolder() {
    seedRegisters(folder_.path(), QStringLiteral(QM_MEDIUM_DB_DIR));
}

QString StartFolder::dbFolder() const {
    return QDir(path()).filePath(QStringLiteral("DB"));
}

QString StartFolder::dbFile(const QString& name) const {
    return QDir(dbFolder()).filePath(name);
}

void StartFolder::exec(const QString& file, const QString& sql, const QVariantList& values) const {
    withFile(dbFile(file), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    });
}

QStringList StartFolder::rows(const QString& file, const QString& sql) const {
    QStringList result;
    withFile(dbFile(file), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            result << values.join(u'|');
        }
    });
    return result;
}

void StartFolder::addCustomer(const QString& firm, const QString& id, const QString& address) {
    exec(
        QStringLiteral("customer.db"),
        QStringLiteral("INSERT INTO customer (\"Фирма\", \"Идент №\", \"Адрес\") VALUES (?, ?, ?)"),
        {firm, id, address});
}

void StartFolder::addGoods(const QString& number, const QString& description,
                           const QString& measure, const QString& quantity, const QString& price) {
    exec(QStringLiteral("stock.db"), QStringLiteral("INSERT INTO stock VALUES (?, ?, ?, ?, ?)"),
         {number, description, measure, quantity, price});
}
