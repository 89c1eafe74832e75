/*
 * Adapts the register table to a Qt item view. Counts, titles and values all come from the table,
 * and edits go through `setCellText`, which first moves the table to the cell's record. The
 * table's `rowsReset` resets the model, `currentMoved` repaints only the row headers of the old
 * and new current row, and `currentEdited` repaints the current row. `markedRow_` is the row whose
 * header shows the current mark; it is updated on each of these signals.
 */
#include "core/registers/RegisterTableModel.h"

#include "core/registers/RegisterText.h"

#include "core/invoice/Number.h"
#include "core/platform/AppError.h"
#include "core/registers/RegisterTable.h"

#include <QRegularExpression>

const QString RegisterTableModel::kCurrentMark = QStringLiteral("▶");
const QString RegisterTableModel::kPictureMark = QStringLiteral("(картина)");

namespace {

QString cellText(const QVariant& value) {
    return RegisterText::textForm(value);
}

// Cuts the text at its first CR or LF and adds an ellipsis: "ab\ncd" gives "ab …", while text with
// no line break comes back whole.
QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end) + QStringLiteral(" …");
}

}  // namespace

RegisterTableModel::RegisterTableModel(RegisterTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), markedRow_(table.currentRow()) {
    connect(&table_, &RegisterTable::rowsReset, this, [this] {
        // The mark is re-read inside the reset, so the headers read after it show the new current
        // row.
        beginResetModel();
        markedRow_ = table_.currentRow();
        endResetModel();
    });
    connect(&table_, &RegisterTable::currentMoved, this, &RegisterTableModel::currentMoved);
    connect(&table_, &RegisterTable::currentEdited, this, &RegisterTableModel::currentEdited);
}

void RegisterTableModel::currentMoved() {
    const int before = markedRow_;
    markedRow_ = table_.currentRow();
    if (before == markedRow_)
        return;
    // Repaints the old and new rows, each only if it is still a row; -1 for no current row is
    // skipped.
    for (int row : {before, markedRow_})
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
}

void RegisterTableModel::currentEdited() {
    const int row = table_.currentRow();
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RegisterTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.rowCount();
}

int RegisterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.fieldCount();
}

QVariant RegisterTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = table_.valueAt(index.row(), index.column());
    switch (table_.fieldAt(index.column()).kind) {
        case RegisterField::Kind::Picture:
            return value.toByteArray().isEmpty() ? QString() : kPictureMark;
        case RegisterField::Kind::LongText:
            // The display shows the first line, while the edit role returns the whole text.
            return role == Qt::DisplayRole ? firstLine(cellText(value)) : cellText(value);
        default:
            return cellText(value);
    }
}

QVariant RegisterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? table_.fieldAt(section).name : QVariant();
    return section == markedRow_ ? kCurrentMark : QString();
}

Qt::ItemFlags RegisterTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const RegisterField::Kind kind = table_.fieldAt(index.column()).kind;
    // Only text and decimal fields take edits here; long texts and pictures stay read-only in the
    // grid.
    if (kind == RegisterField::Kind::Text || kind == RegisterField::Kind::Decimal)
        f |= Qt::ItemIsEditable;
    return f;
}

void RegisterTableModel::setCellText(const QModelIndex& index, const QString& text) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !(flags(index) & Qt::ItemIsEditable))
        return;
    const QString name = table_.fieldAt(index.column()).name;
    // The table edits only its current record, so the cell's row is made current first. A refused
    // move, for example a failed save, leaves another row current and ends in the error.
    if (index.row() != table_.currentRow()) {
        table_.moveToRow(index.row());
        if (index.row() != table_.currentRow())
            throw AppError(QStringLiteral("Записът не може да бъде избран"));
    }
    // An editor closed with the text unchanged does not put the record into editing.
    if (table_.text(name) != text)
        table_.setText(name, text);
}

bool RegisterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole)
        return false;
    try {
        setCellText(index, value.toString());
        return true;
    } catch (const AppError&) {
        return false;
    }
}
