/*
 * Tracks the single open cell editor of the browser's grid so that commitOpenEditor can store and
 * close it on demand. createEditor records the editor and caps a line editor's length at the
 * field's width, and destroyEditor forgets it. commitOpenEditor clears the pointer before
 * emitting, so the destroyEditor that follows finds nothing left to clear.
 */
#include "gui/registers/RegisterGridDelegate.h"

#include "core/platform/ErrorGuard.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/RegisterTableModel.h"

#include <QLineEdit>

RegisterGridDelegate::RegisterGridDelegate(RegisterTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

QWidget* RegisterGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A width of zero or less leaves the editor without a limit.
        const int width = table_.fieldAt(index.column()).width;
        if (width > 0)
            line->setMaxLength(width);
    }
    openEditor_ = editor;
    return editor;
}

void RegisterGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (openEditor_ == editor)
        openEditor_.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void RegisterGridDelegate::commitOpenEditor() {
    if (!openEditor_)
        return;
    QWidget* editor = openEditor_;
    openEditor_.clear();
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void RegisterGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* registerModel = qobject_cast<RegisterTableModel*>(model);
    // Editors other than line edits, or models other than RegisterTableModel, get the default
    // handling.
    if (!line || !registerModel) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    runGuarded([&] { registerModel->setCellText(index, line->text()); });
}
