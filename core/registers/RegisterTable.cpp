/*
 * Opens a register and keeps its records in a grid-friendly shape: the sorted row ids (`rowIds_`),
 * the view (`view_`, ascending positions into `rowIds_`), one current position, and that record's
 * editable copy (`current_`). `open` connects, reads the columns into `fields_`, `order_` and
 * `selectList_`, then reads the row ids and builds the first view; a failure anywhere resets
 * everything and rethrows. Every move of the current record goes through `saveBeforeMove` first,
 * then emits `currentMoved`. Changes to the rows as a whole emit `rowsReset`. Record values are
 * read one row at a time by `fetchRecord` and kept in `records_` until the limit or the next
 * reload.
 */
#include "core/registers/RegisterTable.h"

#include "core/registers/RegisterError.h"
#include "core/registers/RegisterText.h"
#include "core/registers/RegisterUpgrade.h"
#include "core/registers/ScanRows.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

using namespace RegisterText;

// The grid asks for a screen of rows at a time; past this many the kept records are dropped.
constexpr qsizetype kKeptRecords = 4096;

// Numbers each opening, so every open gets its own connection name; `resetAll` removes the name of
// the previous one.
int registerSerial = 0;

}  // namespace

RegisterTable::RegisterTable(QObject* parent) : QObject(parent) {}

RegisterTable::~RegisterTable() {
    // A record changed in the grid and not yet saved is saved when the program ends; there is
    // no one left to tell when that fails.
    blockSignals(true);
    try {
        saveBeforeMove();
    } catch (...) {
    }
    // The save was tried once above, so `resetAll` only drops the state and the connection.
    resetAll();
}

void RegisterTable::open(const QString& folder, const QString& fileName) {
    // Saves and drops a register already open, so its connection is removed before the new name is
    // made.
    close();
    fileName_ = fileName;
    connection_ = QStringLiteral("register-%1").arg(++registerSerial);
    // Any failure from connecting through reading the row ids leaves the table Inactive, with no
    // fields and no connection.
    try {
        connectTo(folder);
        tableName_ = engine_->registerTable(
            db_, QString(), fileName, QDir::toNativeSeparators(QDir(folder).filePath(fileName)),
            failedText());
        QList<StorageEngine::Column> columns =
            engine_->columns(db_, QString(), quotedTable(), failedText());
        RegisterUpgrade::addMissingFields(db_, *engine_, fileName, quotedTable(), columns,
                                          failedText());
        for (const StorageEngine::Column& column : columns)
            fields_ << RegisterField::fromDeclaredType(column.name, column.declaredType);
        QStringList selected;
        // The field order starts as the table's own (0, 1, 2, …), and the select list follows the
        // table's order. A fetched value list is therefore indexed by field index, not by column.
        for (int i = 0; i < fields_.size(); ++i) {
            order_ << i;
            selected << quotedField(i);
        }
        selectList_ = selected.join(QStringLiteral(", "));

        reloadRowIds();
    } catch (...) {
        resetAll();
        throw;
    }
    // `resetAll` left `filtered_` false, so this first view holds every record.
    state_ = State::Browse;
    rebuildView();
    currentPosition_ = view_.isEmpty() ? -1 : view_.first();
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

void RegisterTable::close() {
    if (state_ == State::Inactive)
        return;
    emit aboutToChangeRows();
    saveBeforeMove();
    resetAll();
    emit rowsReset();
    emit afterClose();
}

// The kept queries are emptied before the connection is closed and removed, as Qt expects no query
// to still use a connection it removes.
void RegisterTable::resetAll() {
    state_ = State::Inactive;
    fields_.clear();
    order_.clear();
    rowIds_.clear();
    view_.clear();
    currentPosition_ = -1;
    lastPosition_ = -1;
    insertRow_ = -1;
    current_.clear();
    modified_ = false;
    changed_.clear();
    filtered_ = false;
    filterField_ = -1;
    filter_ = FoldedColumn::Probe(QString());
    folded_.clear();
    records_.clear();
    tableName_.clear();
    selectList_.clear();
    fetchQuery_ = QSqlQuery();
    versionQuery_ = QSqlQuery();
    StorageEngine::close(db_);
    if (!connection_.isEmpty())
        QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

QStringList RegisterTable::fieldNames() const {
    QStringList names;
    for (const RegisterField& f : fields_)
        names << f.name;
    return names;
}

// A linear search over the folded names, returning the first match. With no match it throws,
// naming the file, or a fixed word when no file name is set.
int RegisterTable::fieldIndex(const QString& name) const {
    const QString wanted = fold(name);
    for (int i = 0; i < fields_.size(); ++i)
        if (fold(fields_[i].name) == wanted)
            return i;
    throw RegisterError::noField(fileName_.isEmpty() ? QStringLiteral("Таблицата") : fileName_,
                                 name);
}

const RegisterField& RegisterTable::field(const QString& name) const {
    return fields_[fieldIndex(name)];
}

// Only the column order changes, not the field indices, so kept records and searched columns stay
// valid. For example, order [0,1,2] with field 2 moved becomes [2,0,1].
void RegisterTable::moveFieldFirst(const QString& name) {
    const int index = fieldIndex(name);
    order_.removeOne(index);
    order_.prepend(index);
    emit rowsReset();
}

QString RegisterTable::quotedTable() const {
    return quoted(tableName_);
}

QString RegisterTable::quotedField(int index) const {
    return quoted(fields_[index].name);
}

// A binary search in the sorted row ids. For [3,7,9], id 7 gives 1, while id 8 or no id gives -1.
int RegisterTable::positionOf(std::optional<qint64> rowId) const {
    if (!rowId)
        return -1;
    const auto at = std::lower_bound(rowIds_.cbegin(), rowIds_.cend(), *rowId);
    return at != rowIds_.cend() && *at == *rowId ? int(at - rowIds_.cbegin()) : -1;
}

// Positions may shift after a reload, so the remembered position and the kept records are dropped.
// A searched column survives only if asked and still the same length. The version is read after
// the ids, so a later change shows as a new version.
void RegisterTable::reloadRowIds(bool keepColumns) {
    QList<qint64> ids;
    ids.reserve(rowIds_.size());
    scan(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedTable()),
         [&](const ScanRow& row) { ids << row.integer(0); });
    rowIds_ = std::move(ids);
    lastPosition_ = -1;
    dataVersion_ = dataVersion();
    records_.clear();
    for (auto column = folded_.begin(); column != folded_.end();)
        column = keepColumns && column->size() == rowIds_.size() ? std::next(column)
                                                                 : folded_.erase(column);
}

QList<QVariant> RegisterTable::fetchRecord(qint64 rowId) const {
    const auto kept = records_.constFind(rowId);
    if (kept != records_.constEnd())
        return *kept;
    // Prepared once: the grid asks for a screen of records after every search and refresh, and
    // a server would otherwise prepare and drop the statement for each of them.
    QSqlQuery& q = preparedQuery(
        fetchQuery_,
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList_, quotedTable()));
    q.addBindValue(rowId);
    if (!q.exec())
        throw failed(q.lastError());
    // A record that is no longer in the table comes back as nulls, one per field, not as an error.
    QList<QVariant> values(fields_.size());
    if (q.next())
        for (int i = 0; i < fields_.size(); ++i)
            values[i] = q.value(i);
    q.finish();
    // The cache is emptied whole, not trimmed. With 4096 records kept, reading one more first
    // clears them all.
    if (records_.size() >= kKeptRecords)
        records_.clear();
    records_.insert(rowId, values);
    return values;
}

// With no current record, the buffer is one null per field, so reads by field index stay in range.
void RegisterTable::loadCurrent() {
    modified_ = false;
    changed_.clear();
    if (currentPosition_ < 0) {
        current_ = QList<QVariant>(fields_.size());
        return;
    }
    current_ = fetchRecord(rowIds_[currentPosition_]);
}

// An unchanged buffer is cancelled rather than saved. If `post` throws, the caller's move does not
// happen, as each mover calls this before moving.
void RegisterTable::saveBeforeMove() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    if (modified_)
        post();
    else
        cancel();
}

void RegisterTable::moveToPosition(int position) {
    // Staying on the same position neither re-reads the record nor signals.
    if (position == currentPosition_)
        return;
    currentPosition_ = position;
    loadCurrent();
    emit currentMoved();
}

// A current record still in the view stays current. If the view is empty, the record is remembered
// in `lastPosition_`. Otherwise the row at `preferredRow`, clamped, becomes current: for view
// [2,5,9], row 1 gives 5 and row 7 gives 9.
void RegisterTable::placeCurrentAfterChange(int preferredRow) {
    const auto inView = [this](int position) {
        return position >= 0 && std::binary_search(view_.cbegin(), view_.cend(), position);
    };
    if (inView(currentPosition_))
        return;
    // A filter that let nothing through does not lose the record: the next view that holds it
    // shows it current again.
    if (currentPosition_ < 0 && inView(lastPosition_)) {
        currentPosition_ = lastPosition_;
        return;
    }
    if (view_.isEmpty()) {
        if (currentPosition_ >= 0)
            lastPosition_ = currentPosition_;
        currentPosition_ = -1;
        return;
    }
    currentPosition_ = view_[std::clamp(preferredRow, 0, int(view_.size()) - 1)];
}

void RegisterTable::showNewView(int preferredRow) {
    rebuildView();
    placeCurrentAfterChange(preferredRow);
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

// A new record takes the number of the place it is inserted at. At position 4 that is 5; with no
// current record and 10 records it is 11.
int RegisterTable::recNo() const {
    if (state_ == State::Insert)
        return (currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size())) + 1;
    return currentPosition_ + 1;
}

qint64 RegisterTable::recordId() const {
    if (state_ == State::Insert || currentPosition_ < 0 || currentPosition_ >= rowIds_.size())
        return 0;
    return rowIds_[currentPosition_];
}

void RegisterTable::setRecNo(int recNo) {
    if (state_ == State::Inactive)
        return;
    // The save runs before the number is checked, so an invalid number still saves the edited
    // record.
    saveBeforeMove();
    const int position = recNo - 1;
    if (position < 0 || position >= rowIds_.size() ||
        !std::binary_search(view_.cbegin(), view_.cend(), position))
        return;
    moveToPosition(position);
}

void RegisterTable::first() {
    if (state_ == State::Inactive)
        return;
    saveBeforeMove();
    if (!view_.isEmpty())
        moveToPosition(view_.first());
}

void RegisterTable::last() {
    if (state_ == State::Inactive)
        return;
    saveBeforeMove();
    if (!view_.isEmpty())
        moveToPosition(view_.last());
}

void RegisterTable::refresh() {
    if (state_ == State::Inactive)
        return;
    emit aboutToChangeRows();
    reconnectIfLost();
    saveBeforeMove();
    // The record is remembered by row id, as a reload can shift positions. For example, ids
    // [3,7,9] on 7 become [7,9] once 3 is deleted, and 7 is found at position 0.
    const int row = currentRow();
    const std::optional<qint64> keep =
        currentPosition_ >= 0 ? std::optional(rowIds_[currentPosition_]) : std::nullopt;
    if (dataVersion() != dataVersion_) {
        reloadRowIds();
        currentPosition_ = positionOf(keep);
        rebuildView();
    }
    // Kept records are dropped even when the version has not moved, so the grid re-reads every
    // value it shows.
    records_.clear();
    placeCurrentAfterChange(row);
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

QString RegisterTable::text(const QString& name) const {
    return textForm(current_.value(fieldIndex(name)));
}

QByteArray RegisterTable::picture(const QString& name) const {
    const int index = fieldIndex(name);
    if (fields_[index].kind != RegisterField::Kind::Picture)
        return {};
    return current_.value(index).toByteArray();
}

int RegisterTable::rowCount() const {
    // A new record not yet saved adds a row of its own.
    return int(view_.size()) + (state_ == State::Insert ? 1 : 0);
}

int RegisterTable::currentRow() const {
    if (state_ == State::Insert)
        return insertRow_;
    // Gives -1 when no record is current, or when the current one is hidden by the filter.
    const auto at = std::lower_bound(view_.cbegin(), view_.cend(), currentPosition_);
    if (currentPosition_ < 0 || at == view_.cend() || *at != currentPosition_)
        return -1;
    return int(at - view_.cbegin());
}

void RegisterTable::moveToRow(int row) {
    if (state_ == State::Inactive || row < 0 || row >= rowCount() || row == currentRow())
        return;
    int target = row;
    // In insert state the rows after the new one are shifted down by one. With the new record at
    // row 2, row 4 is view entry 3.
    if (state_ == State::Insert && row > insertRow_)
        --target;
    int position = view_[target];
    // Saving a new record puts it before the record it was inserted at.
    const bool insertSaved = state_ == State::Insert && modified_;
    // With no current record the new one goes after the last, at the count of row ids.
    const int insertedAt = currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size());
    saveBeforeMove();
    // The saved record takes `insertedAt`, pushing later positions up by one. With `insertedAt` 5,
    // position 7 becomes 8.
    if (insertSaved && position >= insertedAt)
        ++position;
    // The save may rebuild the view, so the target is checked again.
    if (position < rowIds_.size() && std::binary_search(view_.cbegin(), view_.cend(), position))
        moveToPosition(position);
}

QVariant RegisterTable::valueAt(int row, int column) const {
    // The grid column is mapped through the field order to the field index.
    const int index = order_[column];
    if (state_ == State::Insert) {
        if (row == insertRow_)
            return current_[index];
        if (row > insertRow_)
            --row;
    }
    const int position = view_[row];
    // The current row reads the buffer, so edits not yet saved show in the grid.
    if (position == currentPosition_ && state_ != State::Insert)
        return current_[index];
    return fetchRecord(rowIds_[position])[index];
}
