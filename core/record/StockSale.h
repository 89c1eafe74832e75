#pragma once

#include "core/invoice/Amount.h"
#include "core/invoice/GoodsTaken.h"

#include "core/platform/AppError.h"
#include "core/registers/StorageEngine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class Document;

// What an invoice sells from the stock: the goods its articles were taken from, by the
// quantities printed in their rows. Only an invoice sells; a proforma or a credit or debit note
// moves no stock.
namespace StockSale {

struct Sale {
    GoodsTaken goods;
    Amount quantity;
    QString name;  // the article's description as printed
};

// The document's sales, in the order of its rows; a row whose quantity is no number throws
// AppError naming it.
QList<Sale> of(const Document& document);

// Reduces the stock of every sale inside the issuing transaction the caller holds on `db`, where
// `table` is the goods table as the statement names it. Each goods record is read under the
// lock `engine` takes on a row read (the write lock of the file already holds it), found by its row
// id or, should that have moved, by its number and description. A record no longer found, or a
// stock smaller than what is sold (another desk sold it meanwhile), throws AppError naming the
// article, with nothing written.
void sell(QSqlDatabase& db, const QString& table, const StorageEngine& engine,
          const QList<Sale>& sales, const std::function<AppError(const QString&)>& failed);

}  // namespace StockSale
