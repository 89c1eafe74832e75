/*
 * Fits the grid's default line-edit editing to the register. The editor's length is capped by the
 * column's field width. Committed text goes through RegisterTableModel::setCellText inside
 * runGuarded. Any other editor or model is left to the base delegate.
 */
#include "registers/RegisterGridDelegate.h"

#include "platform/ErrorGuard.h"
#include "registers/RegisterTable.h"
#include "registers/RegisterTableModel.h"

#include <QLineEdit>

RegisterGridDelegate::RegisterGridDelegate(RegisterTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

QWidget* RegisterGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A width of zero or less sets no limit, so the line edit keeps its default maximum
        // length.
        const int width = table_.fieldAt(index.column()).width;
        if (width > 0)
            line->setMaxLength(width);
    }
    return editor;
}

void RegisterGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* registerModel = qobject_cast<RegisterTableModel*>(model);
    if (!line || !registerModel) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    runGuarded([&] { registerModel->setCellText(index, line->text()); });
}
