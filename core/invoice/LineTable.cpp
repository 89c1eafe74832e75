#include "core/invoice/LineTable.h"

#include "core/invoice/DocumentChoices.h"

#include "core/invoice/Amount.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/DecimalText.h"
#include "core/invoice/Number.h"
#include "core/invoice/RoundToCents.h"
#include "core/platform/AppError.h"

#include <cmath>

namespace {

const QString kQuantityMessage = QStringLiteral("Попълнете коректно КОЛИЧЕСТВОТО на стоката");
const QString kUnitPriceMessage = QStringLiteral("Попълнете коректно СТОЙНОСТТА на стоката");

QString sum(std::initializer_list<QString> texts) {
    Amount total;
    for (const QString& text : texts)
        total += Amount::read(text);
    return total.text();
}

QString difference(const QString& a, const QString& b) {
    return Number::text(Number::read(a) - Number::read(b));
}

// Computes one article row and the new totals without touching the table, so that a failure
// leaves the row empty and the totals as they were.
struct ArticleResult {
    InvoiceLine line;
    LineTable::Totals totals;
};

// The unit price as the page shows it: to the cent, or as entered where it has more decimals,
// since the value is computed from the whole price and a rounded one would not give it.
QString shownPrice(const QString& priceText) {
    DecimalText parts;
    if (DecimalText::split(priceText, parts) && parts.fraction.size() > 2)
        return priceText.trimmed();
    return RoundToCents(priceText);
}

ArticleResult computeArticle(const LineTable& table, double price, double quantity,
                             const QString& priceText, const QString& quantityText) {
    // A currency at a market rate converts the amounts before their rounding; one bound to the
    // home currency by a fixed rate converts the home amounts the document shows, as the law
    // converts a euro amount into leva.
    const bool fixedRate = table.fixedFactor != 0;
    QString value = Number::text(price * quantity);
    QString valueForeign = fixedRate ? QString() : table.toForeign(value);
    value = RoundToCents(value);
    valueForeign = RoundToCents(fixedRate ? table.toForeign(value) : valueForeign);

    const auto vatRatio = std::int64_t(std::llround(table.vatFraction * Amount::kScale));
    QString vat = Amount::read(value).timesTruncated(vatRatio).text();
    QString vatForeign = fixedRate ? QString() : table.toForeign(vat);
    vat = RoundToCents(vat);
    vatForeign = RoundToCents(fixedRate ? table.toForeign(vat) : vatForeign);

    // The sums are rounded to the cent once, after the net is taken from the unrounded ones.
    const LineTable::Totals& before = table.totals;
    const QString vatSum = sum({before.vatHome.text(), vat});
    const QString vatForeignSum = sum({before.vatForeign.text(), vatForeign});
    const QString grandSum = sum({before.payableHome.text(), value, vat});
    const QString grandForeignSum = sum({before.payableForeign.text(), valueForeign, vatForeign});
    const auto cents = [](const QString& total) { return Amount::read(RoundToCents(total)); };
    LineTable::Totals t;
    t.computed = true;
    t.vatHome = cents(vatSum);
    t.vatForeign = cents(vatForeignSum);
    t.payableHome = cents(grandSum);
    t.payableForeign = cents(grandForeignSum);
    t.netHome = cents(difference(grandSum, vatSum));
    t.netForeign = cents(difference(grandForeignSum, vatForeignSum));

    ArticleResult result;
    InvoiceLine& line = result.line;
    line[InvoiceLine::Quantity] = quantityText;
    line[InvoiceLine::UnitPrice] = shownPrice(priceText);
    line[InvoiceLine::UnitPriceForeign] =
        RoundToCents(table.toForeign(line[InvoiceLine::UnitPrice]));
    line[InvoiceLine::Value] = value;
    line[InvoiceLine::ValueForeign] = valueForeign;
    result.totals = t;
    return result;
}

}  // namespace

const QString LineTable::kLimitMessage =
    QStringLiteral("Не могат да бъдат въведени повече от 25 артикула!");

LineTable::LineTable(QObject* parent) : QAbstractTableModel(parent) {
    BuildCaptionRows(*this, currencyCode);
    SetVatRate(*this, DocumentChoices::kDefaultVatRate);
}

void LineTable::setCell(int row, int column, const QString& text) {
    if (lines_[row][column] == text)
        return;
    lines_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void LineTable::appendLine(const InvoiceLine& line) {
    beginInsertRows({}, rows(), rows());
    lines_.append(line);
    endInsertRows();
}

void LineTable::removeDataRows() {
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
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, InvoiceLine::ColumnCount - 1));
}

void LineTable::setCurrency(const QString& code, double rate) {
    if (rate == 0 || !std::isfinite(rate))
        throw AppError(
            QStringLiteral("Валутният курс на \"%1\" трябва да бъде различен от нула").arg(code));
    currencyCode = code;
    exchangeRate = rate;
    fixedFactor = 0;
    announce();
}

void LineTable::setHomeCurrency(const HomeCurrency& home) {
    if (home.code == homeCurrency.code) {
        if (!waitingHomeCode_.isEmpty()) {
            waitingHomeCode_.clear();
            announce();
        }
        return;
    }
    if (holdsArticles())
        throw AppError(
            QStringLiteral("Валутата на документа може да се смени само докато таблицата е празна. "
                           "Изчистете таблицата (\"Изчисти всичко\") и опитайте отново."));
    waitingHomeCode_.clear();
    homeCurrency = home;
    currencyCode = home.defaultForeignCode;
    exchangeRate = home.defaultRate;
    fixedFactor = home.fixedFactor;
    BuildCaptionRows(*this, currencyCode);
    announce();
}

void LineTable::setHomeCurrencyOnceEmpty(const HomeCurrency& home) {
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
    for (int row = kCaptionRows; row < rows(); ++row)
        if (!lines_[row].isEmpty())
            return true;
    return false;
}

QString LineTable::toForeign(const QString& homeAmount) const {
    const Amount amount = Amount::read(homeAmount);
    if (fixedFactor != 0)
        return amount.timesExactText(fixedFactor, HomeCurrency::kFixedFactorDecimals);
    return Number::text(amount.toDouble() / exchangeRate);
}

int LineTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows();
}

int LineTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : InvoiceLine::ColumnCount;
}

QVariant LineTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool LineTable::setData(const QModelIndex& index, const QVariant& value, int role) {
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
        if (table.rows() <= row) {
            table.appendLine(*captions[row]);
            continue;
        }
        for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
            table.setCell(row, column, (*captions[row])[column]);
    }
}

void SetVatRate(LineTable& table, const QString& text) {
    const qsizetype percent = text.indexOf(u'%');
    const QString rate = percent < 0 ? text : text.left(percent);
    // Only a rate that is charged exactly as printed is taken: a whole percent, which the page,
    // the record, the e-invoice and the sales ledger all carry as it is. Anything else changes
    // nothing, the captions included.
    const std::optional<Amount> amount = Amount::parse(rate);
    if (!amount || amount->isNegative() || amount->tenThousandths() % Amount::kScale != 0 ||
        amount->tenThousandths() > 100 * Amount::kScale)
        throw AppError(QStringLiteral("\"%1\" не е ставка на ДДС: ставката се пише като цял "
                                      "процент от 0 до 100, например 20 или 9.")
                           .arg(rate));
    const std::int64_t whole = amount->tenThousandths() / Amount::kScale;
    const QString shown = QString::number(whole);
    table.vatRateText = shown;
    table.vatCaptionBg = QStringLiteral("Данъчна ставка %1%\nразмер на данъка").arg(shown);
    table.vatCaptionEn = QStringLiteral("VAT %1%\nTotal VAT").arg(shown);
    table.vatFraction = double(whole) / 100;
    table.announce();
}

QStringList AddArticle(LineTable& table, ArticleEntry& entry) {
    QStringList messages;
    const QString quantity = entry.quantity;
    const QString price = entry.unitPrice;
    bool filledIn = true;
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
        if (table.dataRows() >= LineTable::kMaxDataRowsForArticle) {
            messages << LineTable::kLimitMessage;
        } else {
            table.appendLine();
            const int row = table.rows() - 1;
            ++table.lineCounter;
            // Texts that do not read as numbers leave the new row empty, without a message.
            const std::optional<double> p = Number::parse(price);
            const std::optional<double> q = Number::parse(quantity);
            if (p && q) {
                try {
                    ArticleResult result = computeArticle(table, *p, *q, price, quantity);
                    result.line[InvoiceLine::Number] = QString::number(table.lineCounter);
                    result.line[InvoiceLine::Description] = description.value(0);
                    result.line[InvoiceLine::Measure] = entry.measure;
                    for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
                        table.setCell(row, column, result.line[column]);
                    table.totals = result.totals;
                } catch (const AppError& e) {
                    messages << e.message();
                }
            }
            for (qsizetype i = 1; i < description.size(); ++i) {
                InvoiceLine continuation;
                continuation[InvoiceLine::Description] = description[i];
                table.appendLine(continuation);
            }
        }
    }

    if (table.rows() > LineTable::kCaptionRows)
        table.editable = true;
    entry.reset();
    table.announce();
    return messages;
}

void AddEmptyRow(LineTable& table) {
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

QStringList WrapDescription(QStringList lines, int width) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.size() <= width)
            continue;
        const qsizetype space = line.left(width).lastIndexOf(u' ');
        // Without a space to split at, the line is cut after exactly `width` characters.
        const qsizetype headLength = space < 0 ? width : space;
        const qsizetype restStart = space < 0 ? width : space + 1;
        lines[i] = line.left(headLength);
        if (i == lines.size() - 1)
            lines.append(QString());
        lines[i + 1] = line.mid(restStart) + lines[i + 1];
    }
    return lines;
}
