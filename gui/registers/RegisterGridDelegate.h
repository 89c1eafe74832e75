#pragma once

#include <QPointer>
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
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Stores the text of a cell editor that is still open and closes it: what is typed is never
    // dropped by an operation that does not take the focus.
    void commitOpenEditor();

private:
    RegisterTable& table_;
    mutable QPointer<QWidget> openEditor_;
};
