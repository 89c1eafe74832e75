/*
 * Turns an invoice's taken goods into sales with parsed quantities, then lowers each goods
 * record's stock in the caller's transaction. of() reads each taken goods' row of the document and
 * refuses a quantity that is no number or is negative. sell() then finds each goods record under
 * its row lock, checks its stock against the sale and writes the remainder back. A refusal stops
 * the loop before any later sale is written; earlier updates stay in the caller's transaction.
 */
#include "core/record/StockSale.h"

#include "core/document/Document.h"
#include "core/invoice/InvoiceLine.h"
#include "core/record/IssueRefusal.h"
#include "core/record/RecordSql.h"

#include <QSqlQuery>

namespace StockSale {
namespace {

using RecordSql::quoted;
using RecordSql::run;

// Column names of the goods table, quoted before use since they hold spaces and dots.
const QString kQuantity = QStringLiteral("К-во");
const QString kPartNumber = QStringLiteral("Пор. №");
const QString kDescription = QStringLiteral("Описание на стока/услуга");

// Opens the refusal for too little stock; the details follow on a new line.
const QString kNotEnough = QStringLiteral("Няма толкова количество в наличност!");

struct StockRow {
    qint64 id = 0;
    QString stock;
};

// The goods record of the sale, read under its lock: by its row id while that still names the
// same goods, otherwise by its number and description when exactly one record has them.
std::optional<StockRow> findLocked(QSqlDatabase& db, const QString& table,
                                   const StorageEngine& engine, const GoodsTaken& goods,
                                   const std::function<AppError(const QString&)>& failed) {
    const QString lock = engine.lockRowClause();
    // A NULL number or description reads as empty text, so it compares equal to an empty text of
    // the document.
    const QString columns = QStringLiteral("rowid, %1, coalesce(%2, ''), coalesce(%3, '')")
                                .arg(quoted(kQuantity), quoted(kPartNumber), quoted(kDescription));
    QSqlQuery byId =
        run(db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?%3").arg(columns, table, lock),
            {goods.recordId}, failed);
    // The row id alone is not enough: the row must still carry the same number and description,
    // else the goods are looked up by name.
    if (byId.next() && byId.value(2).toString() == goods.partNumber &&
        byId.value(3).toString() == goods.description)
        return StockRow{byId.value(0).toLongLong(), byId.value(1).toString()};
    // The first query is finished before the second runs on the connection.
    byId.finish();
    QSqlQuery byName =
        run(db,
            QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(%3, '') = ? AND "
                           "coalesce(%4, '') = ?%5")
                .arg(columns, table, quoted(kPartNumber), quoted(kDescription), lock),
            {goods.partNumber, goods.description}, failed);
    std::optional<StockRow> found;
    // A second match makes the name ambiguous, so no row is chosen rather than a wrong one.
    while (byName.next()) {
        if (found)
            return std::nullopt;
        found = StockRow{byName.value(0).toLongLong(), byName.value(1).toString()};
    }
    return found;
}

}  // namespace

QList<Sale> of(const Document& d) {
    QList<Sale> sales;
    for (const GoodsTaken& goods : d.goodsTaken) {
        const QStringList cells = d.articleRows.value(goods.row);
        const QString name = cells.value(InvoiceLine::Description).trimmed();
        const QString quantity = cells.value(InvoiceLine::Quantity);
        const std::optional<Amount> sold = Amount::parse(quantity);
        // A quantity of zero passes.
        if (!sold || sold->isNegative())
            throw IssueRefusal(
                QStringLiteral("Количеството \"%1\" на \"%2\" не е число. Документът не "
                               "е отпечатан.")
                    .arg(quantity, name));
        sales << Sale{goods, *sold, name};
    }
    return sales;
}

void sell(QSqlDatabase& db, const QString& table, const StorageEngine& engine,
          const QList<Sale>& sales, const std::function<AppError(const QString&)>& failed) {
    for (const Sale& sale : sales) {
        const std::optional<StockRow> row = findLocked(db, table, engine, sale.goods, failed);
        if (!row)
            throw IssueRefusal(
                QStringLiteral("Стоката \"%1\" (№ %2) вече не е в регистъра на стоките "
                               "такава, каквато е взета. Документът не е отпечатан; "
                               "изчистете таблицата и вземете стоките отново.")
                    .arg(sale.name, sale.goods.partNumber));
        const std::optional<Amount> stock = Amount::parse(row->stock);
        // A stock that is no number refuses like a short one. Stock 3 against a sale of 5 refuses;
        // stock 5 against 5 leaves 0.
        if (!stock || *stock < sale.quantity)
            throw IssueRefusal(kNotEnough + u'\n' +
                               QStringLiteral("\"%1\": в наличност %2, по документа %3. Документът "
                                              "не е отпечатан и номерът не е издаден.")
                                   .arg(sale.name, row->stock, sale.quantity.text()));
        run(db,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, quoted(kQuantity)),
            {(*stock - sale.quantity).text(), row->id}, failed);
    }
}

}  // namespace StockSale
