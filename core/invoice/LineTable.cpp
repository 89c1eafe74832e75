/*
 * Keeps the article table as a list of InvoiceLine rows behind a Qt item model: rows 0 and 1 hold
 * captions written by BuildCaptionRows, and data rows follow. AddArticle checks the entry,
 * computes the row and the new totals with computeArticle from the current totals, then writes the
 * cells through setCell, which emits dataChanged for each changed cell, and appends the
 * description's continuation rows. The currency state (homeCurrency, currencyCode, exchangeRate,
 * fixedFactor) is changed only while no data row holds text; a home currency requested while
 * articles are present waits in waitingHomeCode_ until ClearAll empties the table. Changes that
 * are not rows are reported with announce().
 */
#include "core/invoice/LineTable.h"

#include "core/invoice/DocumentChoices.h"

#include "core/invoice/Amount.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/Decimal.h"
#include "core/invoice/DecimalText.h"
#include "core/invoice/RoundToCents.h"
#include "core/platform/AppError.h"

namespace {

const QString kQuantityMessage = QStringLiteral("Попълнете коректно КОЛИЧЕСТВОТО на стоката");
const QString kUnitPriceMessage = QStringLiteral("Попълнете коректно СТОЙНОСТТА на стоката");

// Computes one article row and the new totals without touching the table, so that a failure
// leaves the row empty and the totals as they were.
struct ArticleResult {
    InvoiceLine line;
    LineTable::Totals totals;
};

// The unit price as the page shows it: to the cent, or as entered where it has more decimals,
// since the value is computed from the whole price and a rounded one would not give it.
QString shownPrice(const QString& priceText) {
    // A price with more than two decimals is shown as typed (trimmed), e.g. "1.2345" stays, while
    // "1.2" goes through RoundToCents.
    DecimalText parts;
    if (DecimalText::split(priceText, parts) && parts.fraction.size() > 2)
        return priceText.trimmed();
    return RoundToCents(priceText);
}

ArticleResult computeArticle(const LineTable& table, Decimal price, Decimal quantity,
                             const QString& priceText, const QString& quantityText) {
    // A currency at a market rate converts the amounts before their rounding (as an amount is
    // read, to four decimals); one bound to the home currency by a fixed rate converts the home
    // amounts the document shows, as the law converts a euro amount into leva.
    const bool fixedRate = table.fixedFactor != 0;
    // The product keeps full precision; only its rounded copy becomes the value shown and summed.
    const Decimal product = price * quantity;
    const Amount value = product.toCents();
    // With a fixed rate the foreign value is converted from the rounded home value; otherwise from
    // the product read to four decimals.
    const Amount valueForeign = table.toForeignCents(fixedRate ? value : product.toAmount());

    // The VAT of the rounded value, truncated past the fourth decimal, then rounded.
    const Amount vatExact = value.timesTruncated(std::int64_t(table.vatPercent) * 100);
    const Amount vat = Decimal::of(vatExact).toCents();
    const Amount vatForeign = table.toForeignCents(fixedRate ? vat : vatExact);

    const LineTable::Totals& before = table.totals;
    LineTable::Totals t;
    t.computed = true;
    t.vatHome = before.vatHome + vat;
    t.vatForeign = before.vatForeign + vatForeign;
    // The totals are built from `before`, so nothing in the table changes until AddArticle copies
    // them in.
    t.payableHome = before.payableHome + value + vat;
    t.payableForeign = before.payableForeign + valueForeign + vatForeign;
    // Net is derived as payable minus VAT, so net plus VAT equals payable exactly; e.g. payable
    // 120.00 and VAT 20.00 plus a value of 10.00 with VAT 2.00 give payable 132.00, VAT 22.00, net
    // 110.00.
    t.netHome = t.payableHome - t.vatHome;
    t.netForeign = t.payableForeign - t.vatForeign;

    ArticleResult result;
    InvoiceLine& line = result.line;
    line[InvoiceLine::Quantity] = quantityText;
    line[InvoiceLine::UnitPrice] = shownPrice(priceText);
    // The foreign unit price is converted from the shown price text, not from `price`, so it
    // matches what the page prints; an AppError thrown here reaches AddArticle's catch.
    line[InvoiceLine::UnitPriceForeign] =
        table.toForeignCents(Amount::read(line[InvoiceLine::UnitPrice])).textCents();
    line[InvoiceLine::Value] = value.textCents();
    line[InvoiceLine::ValueForeign] = valueForeign.textCents();
    result.totals = t;
    return result;
}

}  // namespace

const QString LineTable::kLimitMessage =
    QStringLiteral("Не могат да бъдат въведени повече от 25 артикула!");

LineTable::LineTable(QObject* parent) : QAbstractTableModel(parent) {
    // The member initialisers have already set the lev as home currency and its default foreign
    // code, which the captions read; the default rate passes SetVatRate's check.
    BuildCaptionRows(*this, currencyCode);
    SetVatRate(*this, DocumentChoices::kDefaultVatRate);
}

void LineTable::setCell(int row, int column, const QString& text) {
    // Writing an unchanged text emits nothing, so rebuilding captions repaints only the cells that
    // differ.
    if (lines_[row][column] == text)
        return;
    lines_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void LineTable::appendLine(const InvoiceLine& line) {
    // The insert notification brackets the append so that views learn of the new row at index
    // rows().
    beginInsertRows({}, rows(), rows());
    lines_.append(line);
    endInsertRows();
}

void LineTable::removeDataRows() {
    // The goods list is cleared even when there are no data rows; the two caption rows are always
    // kept.
    goodsTaken.clear();
    if (rows() <= kCaptionRows)
        return;
    beginRemoveRows({}, kCaptionRows, rows() - 1);
    lines_.resize(kCaptionRows);
    endRemoveRows();
}

void LineTable::blankAllCells() {
    for (InvoiceLine& line : lines_)
        line = InvoiceLine{};
    // Guarded so that an empty table never emits a range ending at row -1.
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, InvoiceLine::ColumnCount - 1));
}

void LineTable::setCurrency(const QString& code, Decimal rate) {
    // The rate is checked before any field changes, so a refused currency leaves the old one
    // whole.
    if (rate.isZero())
        throw AppError(
            QStringLiteral("Валутният курс на \"%1\" трябва да бъде различен от нула").arg(code));
    currencyCode = code;
    exchangeRate = rate;
    // A currency set here converts at a market rate, so any fixed factor of the home currency no
    // longer applies.
    fixedFactor = 0;
    announce();
}

void LineTable::setHomeCurrency(const HomeCurrency& home) {
    // Choosing the current currency again only ends a wait, and announces only when one was
    // pending.
    if (home.code == homeCurrency.code) {
        if (!waitingHomeCode_.isEmpty()) {
            waitingHomeCode_.clear();
            announce();
        }
        return;
    }
    // Any text in a data row blocks the change, not just computed articles.
    if (holdsArticles())
        throw AppError(
            QStringLiteral("Валутата на документа може да се смени само докато таблицата е празна. "
                           "Изчистете таблицата (\"Изчисти всичко\") и опитайте отново."));
    waitingHomeCode_.clear();
    homeCurrency = home;
    currencyCode = home.defaultForeignCode;
    exchangeRate = home.defaultRate;
    fixedFactor = home.fixedFactor;
    // The captions are rebuilt after the fields are set, since they read homeCurrency.code and the
    // new foreign code.
    BuildCaptionRows(*this, currencyCode);
    announce();
}

void LineTable::setHomeCurrencyOnceEmpty(const HomeCurrency& home) {
    // When the table is empty or the code is already the table's own, setHomeCurrency runs at once
    // and clears any wait; otherwise the code is stored for ClearAll.
    if (!holdsArticles() || home.code == homeCurrency.code) {
        setHomeCurrency(home);
        return;
    }
    waitingHomeCode_ = home.code;
    announce();
}

QString LineTable::nextHomeCurrencyCode() const {
    return waitingHomeCode_.isEmpty() ? homeCurrency.code : waitingHomeCode_;
}

bool LineTable::holdsArticles() const {
    // Caption rows are skipped: only rows from kCaptionRows on count.
    for (int row = kCaptionRows; row < rows(); ++row)
        if (!lines_[row].isEmpty())
            return true;
    return false;
}

Amount LineTable::toForeignCents(Amount home) const {
    // Under a fixed factor the home amount is multiplied by factor / 10^5 and rounded to the cent,
    // e.g. 10.00 × 1.95583 = 19.5583, giving 19.56.
    if (fixedFactor != 0)
        return (Decimal::of(home) *
                Decimal::fromDigits(fixedFactor, HomeCurrency::kFixedFactorDecimals))
            .toCents();
    return exchangeRate.dividedCents(home);
}

int LineTable::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no child rows or columns.
    return parent.isValid() ? 0 : rows();
}

int LineTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : InvoiceLine::ColumnCount;
}

QVariant LineTable::data(const QModelIndex& index, int role) const {
    // Roles other than display and edit get an empty QVariant, so views apply their own defaults.
    if (!index.isValid() || !checkIndex(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool LineTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Edits in place are refused until AddArticle has set `editable`.
    if (!index.isValid() || !checkIndex(index) || role != Qt::EditRole || !editable)
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags LineTable::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void BuildCaptionRows(LineTable& table, const QString& code) {
    // The home-currency captions take the table's own code while the foreign ones take `code`.
    const QString home = table.homeCurrency.code;
    const InvoiceLine bg{{QStringLiteral("Пор. №"),
                          QStringLiteral("Наименование на стоките или услугите"),
                          QStringLiteral("Мярка"), QStringLiteral("К-во"),
                          QStringLiteral("Ед. цена ") + home, QStringLiteral("Ед. цена ") + code,
                          QStringLiteral("Стойност ") + home, QStringLiteral("Стойност ") + code}};
    const InvoiceLine en{{QStringLiteral("Part №"), QStringLiteral("Description"),
                          QStringLiteral("Measure"), QStringLiteral("Quantity"),
                          QStringLiteral("Unit Price ") + home,
                          QStringLiteral("Unit Price ") + code, QStringLiteral("Total ") + home,
                          QStringLiteral("Total ") + code}};
    const InvoiceLine* captions[] = {&bg, &en};
    for (int row = 0; row < LineTable::kCaptionRows; ++row) {
        // On the first build the caption rows are appended; later builds overwrite their cells, so
        // the row count stays and only changed captions emit.
        if (table.rows() <= row) {
            table.appendLine(*captions[row]);
            continue;
        }
        for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
            table.setCell(row, column, (*captions[row])[column]);
    }
}

void SetVatRate(LineTable& table, const QString& text) {
    // "20%" is cut to "20"; a text without "%" is taken whole.
    const qsizetype percent = text.indexOf(u'%');
    const QString rate = percent < 0 ? text : text.left(percent);
    // Only a rate that is charged exactly as printed is taken: a whole percent, which the page,
    // the record, the e-invoice and the sales ledger all carry as it is. Anything else changes
    // nothing, the captions included.
    const std::optional<Amount> amount = Amount::parse(rate);
    // Only a non-negative whole number up to 100 passes: "9.5" leaves a remainder and "101" is
    // over the limit, both refused before any field changes.
    if (!amount || amount->isNegative() || amount->tenThousandths() % Amount::kScale != 0 ||
        amount->tenThousandths() > 100 * Amount::kScale)
        throw AppError(QStringLiteral("\"%1\" не е ставка на ДДС: ставката се пише като цял "
                                      "процент от 0 до 100, например 20 или 9.")
                           .arg(rate));
    const std::int64_t whole = amount->tenThousandths() / Amount::kScale;
    // The percent is written back as a whole number, so "20.00" is shown as "20".
    const QString shown = QString::number(whole);
    table.vatRateText = shown;
    table.vatCaptionBg = QStringLiteral("Данъчна ставка %1%\nразмер на данъка").arg(shown);
    table.vatCaptionEn = QStringLiteral("VAT %1%\nTotal VAT").arg(shown);
    table.vatPercent = int(whole);
    table.announce();
}

QStringList AddArticle(LineTable& table, ArticleEntry& entry) {
    QStringList messages;
    const QString quantity = entry.quantity;
    const QString price = entry.unitPrice;
    bool filledIn = true;
    // A field still holding its placeholder counts as empty, and both fields are checked so both
    // messages can appear.
    if (quantity.isEmpty() || quantity == ArticleEntry::kQuantityPlaceholder) {
        messages << kQuantityMessage;
        filledIn = false;
    }
    if (price.isEmpty() || price == ArticleEntry::kUnitPricePlaceholder) {
        messages << kUnitPriceMessage;
        filledIn = false;
    }

    if (filledIn) {
        const QStringList description = WrapDescription(entry.descriptionLines());
        // Every data row counts towards the limit, continuation and empty rows included.
        if (table.dataRows() >= LineTable::kMaxDataRowsForArticle) {
            messages << LineTable::kLimitMessage;
        } else {
            table.appendLine();
            const int row = table.rows() - 1;
            // The row is appended and the counter advanced before the texts are parsed, so a row
            // left empty still uses a number.
            ++table.lineCounter;
            // Texts that do not read as numbers leave the new row empty, without a message.
            const std::optional<Decimal> p = Decimal::parse(price);
            const std::optional<Decimal> q = Decimal::parse(quantity);
            if (p && q) {
                try {
                    // computeArticle changes nothing in the table, so an AppError leaves the new
                    // row empty and the totals as they were.
                    ArticleResult result = computeArticle(table, *p, *q, price, quantity);
                    result.line[InvoiceLine::Number] = QString::number(table.lineCounter);
                    result.line[InvoiceLine::Description] = description.value(0);
                    result.line[InvoiceLine::Measure] = entry.measure;
                    for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
                        table.setCell(row, column, result.line[column]);
                    // The totals are replaced only after every cell of the row has been written.
                    table.totals = result.totals;
                } catch (const AppError& e) {
                    messages << e.message();
                }
            }
            // Continuation rows hold only the description lines after the first, and are appended
            // whether or not the article row was computed.
            for (qsizetype i = 1; i < description.size(); ++i) {
                InvoiceLine continuation;
                continuation[InvoiceLine::Description] = description[i];
                table.appendLine(continuation);
            }
        }
    }

    // Once a data row exists the grids allow editing; nothing here turns it off again.
    if (table.rows() > LineTable::kCaptionRows)
        table.editable = true;
    // The entry is reset in every case, including when messages refused the article.
    entry.reset();
    table.announce();
    return messages;
}

void AddEmptyRow(LineTable& table) {
    // The limit counts caption rows, so empty rows can be added while there are fewer than 21 data
    // rows.
    if (table.rows() < LineTable::kMaxRowsForEmptyRow)
        table.appendLine();
}

void ClearAll(LineTable& table) {
    table.removeDataRows();
    table.totals = LineTable::Totals{};
    table.lineCounter = 0;
    // A currency waiting for an empty table takes it now.
    if (table.nextHomeCurrencyCode() != table.homeCurrency.code)
        table.setHomeCurrency(HomeCurrency::fromCode(table.nextHomeCurrencyCode()));
    table.announce();
}

// The lines are taken by value and the wrapped copy is returned.
QStringList WrapDescription(QStringList lines, int width) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.size() <= width)
            continue;
        // Example with width 10: "abcde fghijklm" has its last space within the first ten
        // characters at 5, so it keeps "abcde" and "fghijklm" is put before the next line's text
        // with no separator.
        const qsizetype space = line.left(width).lastIndexOf(u' ');
        // Without a space to split at, the line is cut after exactly `width` characters.
        const qsizetype headLength = space < 0 ? width : space;
        const qsizetype restStart = space < 0 ? width : space + 1;
        lines[i] = line.left(headLength);
        // A last line that overflows gains a new empty line for its rest; the loop then reaches it
        // too, so long text keeps wrapping down the list.
        if (i == lines.size() - 1)
            lines.append(QString());
        lines[i + 1] = line.mid(restStart) + lines[i + 1];
    }
    return lines;
}
