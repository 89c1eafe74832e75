/*
 * Implements the page grid as a QTableView over its own QStandardItemModel. GridCells decides from
 * the grid's takesTyping and fixedRows which cells can be edited, and GridCellPainter draws every
 * cell itself: it shades the fixed rows and draws the divider lines the view's own grid would
 * otherwise draw. Both hold a reference to the grid and read its state each time they are asked,
 * so setFixedRows and setTakesTyping take effect without rebuilding the model. The model's
 * dataChanged is relayed as cellChanged in (column, row) order. Every row is given the pitch, the
 * row height plus one line pixel.
 */
#include "gui/document/PageGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

const QColor kFixedShade(223, 223, 223);

class GridCells : public QStandardItemModel {
public:
    GridCells(const PageGrid& grid, int rows, int columns)
        : QStandardItemModel(rows, columns), grid_(grid) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Cells become editable only while the grid takes typing and only from fixedRows down. For
        // example, with 2 fixed rows, rows 0 and 1 stay display-only.
        if (grid_.takesTyping() && index.row() >= grid_.fixedRows())
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        // Uneditable cells stay enabled so that they are drawn with the normal, not the disabled,
        // look.
        return Qt::ItemIsEnabled;
    }

private:
    const PageGrid& grid_;
};

class GridCellPainter : public QStyledItemDelegate {
public:
    explicit GridCellPainter(const PageGrid& grid) : QStyledItemDelegate(nullptr), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;  // the cell with the line pixel at its right and bottom
        const bool fixed = index.row() < grid_.fixedRows();
        painter->save();
        painter->fillRect(r, fixed ? kFixedShade : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        // The text is inset 2 pixels from the left, top and right and 1 from the bottom, and is
        // kept to one line so that it never spills into the next row.
        painter->drawText(r.adjusted(2, 2, -2, -1),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        // The last column reaches the frame, which closes it.
        if (index.column() < index.model()->columnCount() - 1)
            painter->drawLine(r.topRight(), r.bottomRight());
        // Only fixed rows get a line under them; between the other rows no line is drawn.
        if (fixed)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Restoring the painter hands the next cell the same pen, font and state that this one
        // started with.
        painter->restore();
    }

private:
    const PageGrid& grid_;
};

}  // namespace

// Every row is given the height pitch_, one pixel more than defaultRowHeight, to make room for the
// line under it. For example, 16 gives rows 17 pixels apart.
PageGrid::PageGrid(QWidget* parent, const QList<int>& columnWidths, int defaultRowHeight, int rows)
    : QTableView(parent), pitch_(defaultRowHeight + 1) {
    // The model keeps a reference to the grid it is built for, so it must not outlive the grid;
    // parenting it to the grid on the next line ties its lifetime to the grid.
    cells_ = new GridCells(*this, rows, int(columnWidths.size()));
    cells_->setParent(this);
    setModel(cells_);
    // A change over a range of cells emits one cellChanged per cell. The model's (row, column)
    // order is turned into the grid's (column, row) order here.
    connect(cells_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int row = from.row(); row <= to.row(); ++row)
                    for (int column = from.column(); column <= to.column(); ++column)
                        emit cellChanged(column, row, cell(column, row));
            });
    // The delegate is made without a parent and then parented to the grid, so the grid deletes it.
    setItemDelegate(new GridCellPainter(*this));
    itemDelegate()->setParent(this);

    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 keeps the header from raising narrow columns or short rows to
    // its own default minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // The header's default is the grid's row height as the page knows it; the sections add the
    // line drawn under each row.
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    // Each column gets one pixel for the divider line at its right. For example, a width of 50
    // becomes 51.
    for (int c = 0; c < columnWidths.size(); ++c)
        setColumnWidth(c, columnWidths[c] + 1);
    // The last column takes what the columns leave of the grid's width.
    horizontalHeader()->setStretchLastSection(true);
    // Row heights are set explicitly because rows otherwise take the header's default, which is
    // the row height without its line.
    giveRowsTheirHeight();

    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The one-pixel box frame draws the outer edge, which closes the last column and the last row.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    // This is called even though typing_ already starts false, so that the edit triggers,
    // selection and focus policy of the non-typing state are applied to the view.
    setTakesTyping(false);
}

int PageGrid::rowCount() const {
    return cells_->rowCount();
}

void PageGrid::setRowCount(int rows) {
    cells_->setRowCount(rows);
    // Rows added by setRowCount would otherwise come in at the header's default height.
    giveRowsTheirHeight();
}

int PageGrid::columnCount() const {
    return cells_->columnCount();
}

void PageGrid::setFixedRows(int rows) {
    fixedRows_ = rows;
    // Only the painting depends on the fixed-row count, so a repaint is all that is needed;
    // editability is read from the grid again the next time the view asks for it.
    viewport()->update();
}

QString PageGrid::cell(int column, int row) const {
    // An index outside the grid is invalid, and its data converts to an empty string.
    return cells_->index(row, column).data().toString();
}

void PageGrid::setCell(int column, int row, const QString& text) {
    // This goes through the model, so text set here is reported by cellChanged just as typed text
    // is.
    cells_->setData(cells_->index(row, column), text);
}

void PageGrid::setTakesTyping(bool on) {
    // GridCells reads typing_ every time it is asked for flags, so the change applies to the cells
    // at once.
    typing_ = on;
    setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void PageGrid::giveRowsTheirHeight() {
    for (int r = 0; r < cells_->rowCount(); ++r)
        setRowHeight(r, pitch_);
}
