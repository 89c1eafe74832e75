/*
 * Checks a composed document before its number is issued. refuseEmptyDocument throws an AppError
 * for a document with no article or no customer. The two question functions return the text of a
 * yes/no question, or nothing when there is nothing to ask. The article rows counted are always
 * those from articleRows: rows past the caption rows whose value cell holds more than whitespace.
 * rowsDisagreeQuestion first tests each row against its own quantity and prices, then tests the
 * sums of the value columns against the shown totals.
 */
#include "core/record/IssueChecks.h"

#include "core/document/Document.h"
#include "core/invoice/Amount.h"
#include "core/invoice/InvoiceLine.h"
#include "core/invoice/LineTable.h"
#include "core/invoice/Number.h"
#include "core/invoice/VatGrounds.h"
#include "core/platform/AppError.h"

#include <cmath>

namespace IssueChecks {
namespace {

using F = DocumentField;

// The article rows: the data rows under the two caption rows that carry a value.
QList<int> articleRows(const Document& d) {
    // A row whose value cell is empty or only spaces is skipped, even if other cells on it are
    // filled.
    QList<int> rows;
    for (int row = LineTable::kCaptionRows; row < d.articleRows.size(); ++row)
        if (!d.articleRows[row].value(InvoiceLine::Value).trimmed().isEmpty())
            rows << row;
    return rows;
}

// Dots are removed before the emptiness test, so a name made only of dots and spaces, such as
// "...", counts as blank.
bool blank(const QString& text) {
    QString rest = text;
    rest.remove(u'.');
    return rest.trimmed().isEmpty();
}

// Whether the row's value is its quantity times its unit price. The unit price shown is rounded
// to the cent and the value was computed before that rounding (in the foreign currency through
// the rate as well), so the two may differ by about a cent per unit converted; a value further
// off was not computed from that row.
bool rowAgrees(const QStringList& cells, InvoiceLine::Column price, InvoiceLine::Column value,
               double rate) {
    // A cell that does not parse, or a missing cell, makes the row disagree rather than pass.
    const std::optional<double> q = Number::parse(cells.value(InvoiceLine::Quantity));
    const std::optional<double> p = Number::parse(cells.value(price));
    const std::optional<double> v = Number::parse(cells.value(value));
    if (!q || !p || !v)
        return false;
    // With no usable rate the allowance is doubled. For example, the home columns are checked with
    // rate 1, so quantity 3 is allowed 0.005 × 2 × 4 ≈ 0.04. A foreign check at rate 2 with
    // quantity 3 is allowed 0.005 × 1.5 × 4 ≈ 0.03.
    const double conversion = 1 + (rate > 0 ? 1 / rate : 1);
    return std::fabs(*q * *p - *v) <= 0.005 * conversion * (std::fabs(*q) + 1) + 1e-6;
}

std::optional<Amount> columnSum(const Document& d, const QList<int>& rows,
                                InvoiceLine::Column column) {
    // With no rows the sum stays a default Amount. One unreadable cell makes the whole sum
    // unknown, so the totals check fails.
    Amount sum;
    for (int row : rows) {
        const std::optional<Amount> value = Amount::parse(d.articleRows[row].value(column));
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    return sum;
}

}  // namespace

void refuseEmptyDocument(const Document& d) {
    if (articleRows(d).isEmpty())
        throw AppError(QStringLiteral(
            "Документът няма нито един артикул и не може да бъде издаден. Добавете стоките или "
            "услугите в таблицата и съставете документа отново (\"Към фактурата\"). Номерът не "
            "е издаден."));
    // The customer check runs only after the article check, so a document lacking both reports the
    // missing articles.
    if (blank(d.text(F::CustomerName)))
        throw AppError(QStringLiteral(
            "Документът няма получател и не може да бъде издаден. Вземете клиента от "
            "\"Клиенти\" или попълнете името му на документа. Номерът не е издаден."));
}

std::optional<QString> rowsDisagreeQuestion(const Document& d) {
    const QList<int> rows = articleRows(d);
    for (int row : rows) {
        const QStringList& cells = d.articleRows[row];
        // A row passes only if both its home columns and its foreign columns agree. The first
        // failing row ends the loop, so only that row is named.
        if (rowAgrees(cells, InvoiceLine::UnitPrice, InvoiceLine::Value, 1) &&
            rowAgrees(cells, InvoiceLine::UnitPriceForeign, InvoiceLine::ValueForeign,
                      d.exchangeRate))
            continue;
        // The row is numbered from 1 among the data rows: the first row after the captions shows
        // as 1. The quantity cell is shown twice, once for each currency.
        return QStringLiteral(
                   "Ред %1 на таблицата (\"%2\") не се получава от количеството и цената си: "
                   "%3 × %4 не е %5 (%6 × %7 не е %8). Клетка на реда е променена на ръка и "
                   "сумите на документа не отговарят на редовете. Да бъде ли издаден все пак?")
            .arg(row - LineTable::kCaptionRows + 1)
            .arg(cells.value(InvoiceLine::Description).trimmed(),
                 cells.value(InvoiceLine::Quantity), cells.value(InvoiceLine::UnitPrice),
                 cells.value(InvoiceLine::Value), cells.value(InvoiceLine::Quantity),
                 cells.value(InvoiceLine::UnitPriceForeign),
                 cells.value(InvoiceLine::ValueForeign));
    }
    // The totals are compared only once every row has passed. An unreadable shown total parses to
    // nothing, which never equals a sum, so the question is asked.
    const std::optional<Amount> net = columnSum(d, rows, InvoiceLine::Value);
    const std::optional<Amount> netForeign = columnSum(d, rows, InvoiceLine::ValueForeign);
    if (net && netForeign && Amount::parse(d.text(F::NetHome)) == net &&
        Amount::parse(d.text(F::NetForeign)) == netForeign)
        return std::nullopt;
    return QStringLiteral(
               "Стойностите на редовете на таблицата не дават сумата на документа "
               "(%1 / %2): клетка е променена на ръка. Да бъде ли издаден все пак?")
        .arg(d.text(F::NetHome), d.text(F::NetForeign));
}

std::optional<QString> unknownGroundQuestion(const Document& d) {
    const InvoiceFacts& f = d.facts;
    // Only an unknown ground on a document whose VAT rate equals a default Amount is asked about.
    if (!f.ground.isUnknown() || f.vatRate != Amount())
        return std::nullopt;
    QStringList known;
    // Grounds flagged oldLaw are left out of the list offered, which is joined with "; ".
    for (const VatGroundEntry& ground : VatGrounds::all())
        if (!ground.oldLaw)
            known << ground.citation;
    return QStringLiteral(
               "Основанието \"%1\" не е нито едно от основанията в списъка, затова не е ясно "
               "каква е доставката (освободена, вътреобщностна, износ, обратно начисляване): "
               "документът ще бъде записан като освободена доставка, а е-фактура за него не "
               "може да бъде съставена. Изберете основанието от списъка: %2. Да бъде ли "
               "издаден все пак?")
        .arg(f.ground.legalText, known.join(QStringLiteral("; ")));
}

}  // namespace IssueChecks
