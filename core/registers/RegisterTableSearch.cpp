#include "core/registers/RegisterTable.h"

#include "core/registers/RegisterText.h"
#include "core/registers/ScanRows.h"

#include <numeric>
#include <utility>

// The search and the filter of the register: both compare in memory against the folded text
// forms of one field, read once and kept until the file changes, so that no search text ever
// becomes part of an SQL statement.

using namespace RegisterText;

void RegisterTable::readForSearch(const QString& name) {
    reconnectIfLost();
    foldedColumn(fieldIndex(name));
}

const FoldedColumn& RegisterTable::foldedColumn(int index) {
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
    return *folded_.insert(index, FoldedColumn(std::move(column)));
}

void RegisterTable::rebuildView() {
    const int count = int(rowIds_.size());
    if (!filtered_ || filterField_ < 0) {
        view_.resize(count);
        std::iota(view_.begin(), view_.end(), 0);
        return;
    }
    // Every record is looked at on each keystroke of a search: the view is written in place
    // rather than appended to, and the comparison chosen once.
    view_.resize(count);
    const FoldedColumn& column = foldedColumn(filterField_);
    int kept = 0;
    if (filterCondition_ == Condition::Equal) {
        for (int i = 0; i < count; ++i)
            if (column.equals(i, filter_))
                view_[kept++] = i;
    } else {
        for (int i = 0; i < count; ++i)
            if (column.atLeast(i, filter_))
                view_[kept++] = i;
    }
    view_.resize(kept);
}

bool RegisterTable::locate(const QString& name, const QString& prefix) {
    const int index = fieldIndex(name);
    reconnectIfLost();
    saveBeforeMove();
    const FoldedColumn::Probe wanted(fold(prefix));
    const FoldedColumn& column = foldedColumn(index);
    for (int position : std::as_const(view_)) {
        if (column.startsWith(position, wanted)) {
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
    filter_ = FoldedColumn::Probe(fold(text));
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
