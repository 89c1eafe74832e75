#pragma once

#include <QAbstractTableModel>

class RegisterTable;

// The browser's grid over the open register: one column per field in the field order, with the
// field name as title, one row per record of the view and the current record marked in the row
// header. Text and decimal fields are edited in place; a long text shows its first line (it is
// edited in the description box) and a picture shows a word in brackets.
class RegisterTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static const QString kCurrentMark;
    static const QString kPictureMark;

    explicit RegisterTableModel(RegisterTable& table, QObject* parent = nullptr);

    // Writes a cell through the table, moving to its record first. Throws AppError when the
    // value is refused (not a number in a decimal field) or the record cannot be reached.
    void setCellText(const QModelIndex& index, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void currentEdited();
    void currentMoved();

    RegisterTable& table_;
    int markedRow_ = -1;
};
