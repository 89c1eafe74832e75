#pragma once

#include <QList>
#include <QString>
#include <QTableView>

class QStandardItemModel;

// A text grid on the page: cells addressed (column, row), a number of fixed caption rows at the
// top drawn shaded with a line under each, a line between the columns and none between the
// other rows, all inside a frame. Each row is its row height plus the one-pixel line under it;
// the last column takes the width the others leave.
//
// By default nothing can be selected, focused or typed; a grid that takes typing lets the person
// type into every cell below the fixed rows.
class PageGrid : public QTableView {
    Q_OBJECT

public:
    PageGrid(QWidget* parent, const QList<int>& columnWidths, int defaultRowHeight, int rows);

    int rowCount() const;
    void setRowCount(int rows);
    int columnCount() const;
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

    bool takesTyping() const { return typing_; }
    void setTakesTyping(bool on);

signals:
    // A cell's text changed, typed or set.
    void cellChanged(int column, int row, const QString& text);

private:
    void giveRowsTheirHeight();

    QStandardItemModel* cells_;
    int pitch_;
    int fixedRows_ = 0;
    bool typing_ = false;
};
