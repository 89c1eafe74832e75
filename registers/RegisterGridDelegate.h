#pragma once

#include <QStyledItemDelegate>

class RegisterTable;

// Edits the browser's grid cells: a text field takes no more characters than its width, and a
// value the register refuses (not a number in a decimal field) is reported in the error box
// while the record keeps its old value.
class RegisterGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    RegisterGridDelegate(RegisterTable& table, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    RegisterTable& table_;
};
