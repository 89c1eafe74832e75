/*
 * Rebuilds the invoice's articles from the line table's rows: a numbered row opens an article, and
 * rows without a number add their description piece to the last article. valueOf() reads the value
 * cells into amounts and keeps the first text that is no amount.
 */
#include "core/document/InvoiceArticle.h"

#include "core/invoice/InvoiceLine.h"
#include "core/invoice/LineTable.h"

namespace {

// The amount of a value cell; none for an empty cell, and the text kept in `unreadable` for one
// that is no amount.
std::optional<Amount> valueOf(const QString& cell, QString& unreadable) {
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Amount> amount = Amount::parse(text);
    // Only the first unreadable text is kept: the home value cell is read first, so its text wins
    // over the foreign one.
    if (!amount && unreadable.isEmpty())
        unreadable = text;
    return amount;
}

}  // namespace

QList<InvoiceArticle> InvoiceArticle::fromRows(const QList<QStringList>& rows) {
    QList<InvoiceArticle> articles;
    // The length of the last description piece, which tells whether the table's wrap took a space.
    qsizetype lastPiece = 0;
    for (qsizetype row = LineTable::kCaptionRows; row < rows.size(); ++row) {
        const QStringList& cells = rows[row];
        const auto cell = [&](int column) { return cells.value(column).trimmed(); };
        if (cell(InvoiceLine::Number).isEmpty()) {
            const QString piece = cells.value(InvoiceLine::Description);
            if (!articles.isEmpty() && !piece.trimmed().isEmpty()) {
                QString& description = articles.last().description;
                // A piece shorter than kDescriptionWidth ended at a space the wrap dropped, so one
                // goes back; a full-width piece was cut inside a word and the next joins it
                // directly.
                if (lastPiece < LineTable::kDescriptionWidth && !description.isEmpty())
                    description += u' ';
                description += piece;
                lastPiece = piece.size();
            }
            continue;
        }
        InvoiceArticle a;
        // With the two caption rows, the first data row, at index 2, gets row 1.
        a.row = int(row - 1);
        a.number = cell(InvoiceLine::Number);
        // Untrimmed, so that its length compares with the table's width as the next continuation
        // row is joined.
        a.description = cells.value(InvoiceLine::Description);
        lastPiece = a.description.size();
        a.measure = cell(InvoiceLine::Measure);
        a.quantity = cell(InvoiceLine::Quantity);
        a.unitPrice = cell(InvoiceLine::UnitPrice);
        a.unitPriceForeign = cell(InvoiceLine::UnitPriceForeign);
        a.value = valueOf(cells.value(InvoiceLine::Value), a.unreadable);
        a.valueForeign = valueOf(cells.value(InvoiceLine::ValueForeign), a.unreadable);
        articles << a;
    }
    return articles;
}
