#include "registers/RegisterTable.h"

#include "registers/RegisterText.h"
#include "registers/ScanRows.h"

#include <utility>

// The search and the filter of the register: both compare in memory against the folded text
// forms of one field, read once and kept until the file changes, so that no search text ever
// becomes part of an SQL statement.

using namespace RegisterText;

bool RegisterTable::passesFilter(const QString& folded) const {
    return filterCondition_ == Condition::Equal ? folded == filterText_ : folded >= filterText_;
}

void RegisterTable::readForSearch(const QString& name) {
    reconnectIfLost();
    foldedColumn(fieldIndex(name));
}

const QList<QString>& RegisterTable::foldedColumn(int index) {
    const auto found = folded_.constFind(index);
    if (found != folded_.constEnd())
        return *found;
    QList<QString> column(rowIds_.size());
    if (fields_[index].kind != RegisterField::Kind::Picture) {
        // Matched by row id, so records that came or went since the last refresh do not shift
        // the others.
        qsizetype position = 0;
        scan(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                 .arg(quotedField(index), quotedTable()),
             [&](const ScanRow& row) {
                 const qint64 id = row.integer(0);
                 while (position < rowIds_.size() && rowIds_[position] < id)
                     ++position;
                 if (position < rowIds_.size() && rowIds_[position] == id)
                     column[position] = fold(row.text(1));
             });
    }
    return *folded_.insert(index, std::move(column));
}

void RegisterTable::rebuildView() {
    view_.clear();
    view_.reserve(rowIds_.size());
    if (!filtered_ || filterField_ < 0) {
        for (int i = 0; i < rowIds_.size(); ++i)
            view_ << i;
        return;
    }
    const QList<QString>& column = foldedColumn(filterField_);
    for (int i = 0; i < rowIds_.size(); ++i)
        if (passesFilter(column[i]))
            view_ << i;
}

bool RegisterTable::locate(const QString& name, const QString& prefix) {
    const int index = fieldIndex(name);
    reconnectIfLost();
    saveBeforeMove();
    const QString wanted = fold(prefix);
    const QList<QString>& column = foldedColumn(index);
    for (int position : std::as_const(view_)) {
        if (column[position].startsWith(wanted)) {
            moveToPosition(position);
            return true;
        }
    }
    return false;
}

void RegisterTable::setFilter(const QString& name, Condition condition, const QString& text) {
    const int index = fieldIndex(name);
    reconnectIfLost();
    saveBeforeMove();
    filterField_ = index;
    filterCondition_ = condition;
    filterText_ = fold(text);
    if (filtered_)
        showNewView(0);
}

void RegisterTable::setFiltered(bool on) {
    if (state_ == State::Inactive || on == filtered_)
        return;
    saveBeforeMove();
    filtered_ = on;
    showNewView(0);
}
