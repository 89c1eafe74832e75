#pragma once

#include "core/invoice/Amount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One article of an invoice: its description whole, as typed before the line table wrapped it
// over rows, the quantity and the unit prices exactly as the table shows them, and its values.
struct InvoiceArticle {
    int row = 0;  // the page's row of the article, counted from the first under the captions
    QString number;
    QString description;
    QString measure;
    QString quantity;
    QString unitPrice;
    QString unitPriceForeign;
    // The values in the home and the foreign currency; none where the cell is empty.
    std::optional<Amount> value;
    std::optional<Amount> valueForeign;
    // A value cell edited by hand into something that is no amount, as it stands on the page;
    // empty when both are amounts or empty.
    QString unreadable;

    // The articles of the line table's rows (the two caption rows first): a row with a number
    // starts an article, rows with only a description continue it, empty rows carry nothing.
    // The table wraps a description at a space, which it drops, or cuts a word after a full
    // line: a full line goes on without a space, any other with the space the wrap took.
    static QList<InvoiceArticle> fromRows(const QList<QStringList>& rows);

    friend bool operator==(const InvoiceArticle&, const InvoiceArticle&) = default;
};
