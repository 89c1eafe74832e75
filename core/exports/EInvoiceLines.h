#pragma once

#include "core/document/InvoiceFacts.h"
#include "core/exports/EInvoiceData.h"

#include <QList>
#include <QString>

// The lines of an e-invoice, read from the typed invoice's articles.
namespace EInvoiceLines {

// Which column of the page the lines are read from, and what else the page shows of them.
enum class Source {
    Home,                // the home currency's column
    Foreign,             // the second column: the euro beside the leva
    HomeConvertedToEuro  // the leva column, converted to euro at the fixed rate
};

struct Columns {
    Source source = Source::Home;
    QString currency;  // the e-invoice's currency
    QString home;      // the page's currencies, as ISO codes; empty for none
    QString foreign;
};

// The articles with a value in the column read; an article without one (its computation
// failed) carries nothing. Each line's price gives its amount; the figures the page prints in
// its other columns, and a printed price the line does not carry, go into the line's note.
// Throws AppError naming the row of a cell that is no number.
QList<EInvoiceData::Line> read(const InvoiceFacts& f, const Columns& columns,
                               const QString& number);

// A plain decimal text with the other sign.
QString negatedDecimal(const QString& plain);

// An amount in leva in euro at the fixed rate 1.95583, rounded half up to the cent.
Amount euroOfLeva(Amount leva);

}  // namespace EInvoiceLines
