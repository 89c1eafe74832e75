#pragma once

#include "core/invoice/Decimal.h"
#include "core/invoice/GoodsTaken.h"
#include "core/invoice/HomeCurrency.h"
#include "core/invoice/InvoiceLine.h"
#include "core/invoice/InvoiceTotals.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The document's article table: two caption rows, then data rows (article rows, their
// continuation rows and empty rows), with the currency, the VAT rate and the six running totals.
// It is also the item model that the screens' grids show and edit in place.
struct ArticleEntry;

class LineTable : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kCaptionRows = 2;
    static constexpr int kMaxDataRowsForArticle = 25;  // a new article while fewer data rows
    static constexpr int kMaxRowsForEmptyRow = 23;     // an empty row while fewer rows in all
    static constexpr int kDescriptionWidth = 39;       // characters of one description line
    // The message that refuses an article beyond the limit.
    static const QString kLimitMessage;

    using Totals = InvoiceTotals;

    explicit LineTable(QObject* parent = nullptr);

    // Rows, caption rows included.
    int rows() const { return int(lines_.size()); }
    int dataRows() const { return rows() - kCaptionRows; }
    const InvoiceLine& line(int row) const { return lines_.at(row); }
    const QString& cell(int row, int column) const { return lines_.at(row)[column]; }
    void setCell(int row, int column, const QString& text);
    void appendLine(const InvoiceLine& line = {});
    void removeDataRows();
    // Empties every cell of every row, captions included; the rows themselves stay.
    void blankAllCells();

    HomeCurrency homeCurrency = HomeCurrency::lev();
    int lineCounter = 0;
    QString currencyCode = HomeCurrency::lev().defaultForeignCode;
    Decimal exchangeRate = HomeCurrency::lev().defaultRate;
    // Set while the foreign currency is bound to the home currency by a fixed rate (see
    // HomeCurrency::fixedFactor); a currency taken from the register clears it.
    std::int64_t fixedFactor = 0;
    QString vatRateText;  // set with the fraction by SetVatRate
    int vatPercent = 20;
    QString vatCaptionBg;
    QString vatCaptionEn;
    Totals totals;
    bool editable = false;
    // The articles taken from the goods register; gone with the rows they name.
    QList<GoodsTaken> goodsTaken;

    // Sets the foreign currency. A rate of zero would leave every foreign amount undefined, so
    // it is refused with AppError and nothing changes.
    void setCurrency(const QString& code, Decimal rate);
    // Makes `home` the document's currency, with its default foreign currency, and rewrites the
    // captions. Amounts in the table are never converted, so while the table holds articles
    // this is refused with AppError and nothing changes.
    void setHomeCurrency(const HomeCurrency& home);
    // Makes `home` the document's currency as soon as the table holds no articles: at once when
    // it holds none, otherwise when ClearAll empties it. A start folder switched to the euro
    // while the table held leva articles waits so; choosing a currency ends the wait.
    void setHomeCurrencyOnceEmpty(const HomeCurrency& home);
    // The currency the document is to be made in: the one waiting for an empty table, or the
    // table's own.
    QString nextHomeCurrencyCode() const;
    // Whether any data row holds text.
    bool holdsArticles() const;
    // The foreign amount of a home amount, to the cent by its third decimal: divided by the
    // rate, or multiplied by the fixed factor, exactly either way.
    Amount toForeignCents(Amount home) const;

    // Tells the views that something besides the rows (totals, captions, editable) changed.
    void announce() { emit stateChanged(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void stateChanged();

private:
    QList<InvoiceLine> lines_;
    QString waitingHomeCode_;  // empty while no currency waits
};

// The table operations the screens run. Each returns the messages to show, in order.
void BuildCaptionRows(LineTable& table, const QString& code);
// Sets the VAT rate from its text, "20" or "20%": a whole percent from 0 to 100, shown in the
// captions as it is charged. Anything else (a fraction of a percent, a comma, no number) throws
// AppError saying how a rate is written, and changes nothing.
void SetVatRate(LineTable& table, const QString& text);
QStringList AddArticle(LineTable& table, ArticleEntry& entry);
void AddEmptyRow(LineTable& table);
void ClearAll(LineTable& table);

// Splits description lines so that none is longer than `width` characters: at the last space
// within the width (the space is dropped), or after exactly `width` characters when there is
// none; the rest moves to the front of the next line.
QStringList WrapDescription(QStringList lines, int width = LineTable::kDescriptionWidth);
