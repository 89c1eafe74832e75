#include "registers/RegisterTable.h"

#include "invoice/Amount.h"
#include "invoice/Number.h"
#include "platform/AppError.h"
#include "registers/CaseFold.h"
#include "registers/RegisterError.h"
#include "registers/TransactionGuard.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The grid asks for a screen of rows at a time; past this many the kept records are dropped.
constexpr qsizetype kKeptRecords = 4096;

QString fold(const QString& text) {
    return CaseFold(text);
}

// Quotes an identifier for SQL by doubling each double quote and wrapping the result, so a table
// named a"b becomes "a""b".
QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A value's text form: what the program reads and writes. Numbers that another tool stored as
// numbers read as the program would write them.
QString textForm(const QVariant& value) {
    // Null or invalid values read as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Number::text(value.toDouble());
        // Picture bytes have no text form and read as empty.
        case QMetaType::QByteArray:
            return {};
        default:
            return value.toString();
    }
}

// The text form of a column of a row the engine has stepped to, as textForm() gives it.
QString columnText(sqlite3_stmt* statement, int column) {
    // Follows textForm() type by type, so a searched column folds the same text a record shows.
    // Text is decoded as UTF-8 by its byte count, integers print as 64-bit numbers and floats go
    // through Number::text. NULL and blob columns read as empty.
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return Number::text(sqlite3_column_double(statement, column));
        default:
            return {};
    }
}

// Numbers each opened register's connection so two registers never share a Qt connection name; it
// only grows, so a name is never reused after close().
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
    resetAll();
}

void RegisterTable::open(const QString& folder, const QString& fileName) {
    // Any register already open is saved and closed first, so one object holds at most one
    // connection.
    close();
    const QString path = QDir(folder).filePath(fileName);
    // The file must already exist, because opening a missing path through SQLite would create a
    // new empty database.
    if (!QFileInfo(path).isFile())
        throw AppError(
            QStringLiteral("Таблицата \"%1\" не може да бъде отворена: файлът не съществува")
                .arg(QDir::toNativeSeparators(path)));

    fileName_ = fileName;
    connection_ = QStringLiteral("register-%1").arg(++registerSerial);
    try {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db_.setDatabaseName(path);
        // A lock held by another program is waited on for up to 5000 ms before a statement fails
        // as busy.
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db_.open())
            throw RegisterError::engine(fileName_, db_.lastError());
        // Searches read whole columns again and again; mapped into memory, the file's pages
        // are not copied for every read.
        QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db_);
        // A rollback journal, synced in full at every commit: a crash or a power cut leaves the
        // last committed state, and the register stays one self-contained file that can be
        // copied or backed up on its own (a write-ahead log would keep recent changes in a
        // second file beside it).
        QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), db_);
        QSqlQuery(QStringLiteral("PRAGMA synchronous = FULL"), db_);

        QSqlQuery tables(db_);
        // Internal sqlite_ tables are skipped; the underscore is escaped because it is a LIKE
        // wildcard.
        if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
            throw RegisterError::engine(fileName_, tables.lastError());
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        // A register file holds one table; should it hold more, the one named after the file.
        if (names.size() == 1) {
            tableName_ = names.first();
        } else {
            // With no table or several, names are compared case-folded with the file name minus
            // its last suffix. If several match, the last one wins; if none does, tableName_ stays
            // empty and the open fails below.
            const QString base = QFileInfo(fileName).completeBaseName();
            for (const QString& name : names)
                if (fold(name) == fold(base))
                    tableName_ = name;
        }
        if (tableName_.isEmpty())
            throw AppError(QStringLiteral("Файлът \"%1\" не съдържа таблица на регистър")
                               .arg(QDir::toNativeSeparators(path)));

        QSqlQuery info(db_);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedTable())))
            throw RegisterError::engine(fileName_, info.lastError());
        // table_info gives one row per column in declared order, with the name in column 1 and the
        // declared type in column 2. Field numbers therefore follow the table's column order, and
        // order_ starts as the identity.
        while (info.next())
            fields_ << RegisterField::fromDeclaredType(info.value(1).toString(),
                                                       info.value(2).toString());
        for (int i = 0; i < fields_.size(); ++i)
            order_ << i;

        reloadRowIds();
    } catch (...) {
        resetAll();
        throw;
    }
    state_ = State::Browse;
    rebuildView();
    // The first shown record becomes current, or none (-1) when the view is empty.
    currentPosition_ = view_.isEmpty() ? -1 : view_.first();
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

void RegisterTable::close() {
    // close() on a closed table does nothing and emits nothing.
    if (state_ == State::Inactive)
        return;
    // Views are warned before the pending edit is saved. If saving throws, resetAll() is not
    // reached and the register stays open with its edit.
    emit aboutToChangeRows();
    saveBeforeMove();
    resetAll();
    emit rowsReset();
    emit afterClose();
}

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
    filterText_.clear();
    folded_.clear();
    records_.clear();
    tableName_.clear();
    if (db_.isValid())
        db_.close();
    // db_ is closed and dropped before removeDatabase, so this object no longer holds the
    // connection being removed.
    db_ = QSqlDatabase();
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

int RegisterTable::fieldIndex(const QString& name) const {
    // Names match case-folded and the first matching field wins. An unknown name throws noField,
    // naming the file or, when none is open, a generic label.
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

void RegisterTable::moveFieldFirst(const QString& name) {
    const int index = fieldIndex(name);
    // Only the display order changes: field numbers stay put, and valueAt() maps grid columns
    // through order_.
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

qint64 RegisterTable::dataVersion() const {
    // data_version changes when another connection commits to the file but not for this
    // connection's own commits. That is what lets a comparison with dataVersion_ single out
    // others' writes.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        throw RegisterError::engine(fileName_, q.lastError());
    return q.value(0).toLongLong();
}

int RegisterTable::positionOf(std::optional<qint64> rowId) const {
    if (!rowId)
        return -1;
    // rowIds_ is sorted ascending, so a binary search finds the position; no id, or an id no
    // longer present, gives -1.
    const auto at = std::lower_bound(rowIds_.cbegin(), rowIds_.cend(), *rowId);
    return at != rowIds_.cend() && *at == *rowId ? int(at - rowIds_.cbegin()) : -1;
}

// Whole columns (the row ids, a searched field's values) are read straight through the
// connection's engine handle: for a register of a hundred thousand records this takes a fraction
// of the time a query object needs to hand every value over one by one.
void RegisterTable::scan(const QString& sql, const std::function<void(sqlite3_stmt*)>& row) const {
    const QVariant handle = db_.driver()->handle();
    // The raw handle is used only when the driver reports it as a sqlite3 pointer; anything else
    // counts as a register that is not open.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw AppError(QStringLiteral("Таблицата \"%1\" не е отворена").arg(fileName_));
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    const auto failed = [&] {
        return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2")
                            .arg(fileName_, QString::fromUtf16(static_cast<const char16_t*>(
                                                sqlite3_errmsg16(engine)))));
    };
    sqlite3_stmt* statement = nullptr;
    // Length -1 makes SQLite read the UTF-16 text up to its terminator.
    if (sqlite3_prepare16_v2(engine, sql.utf16(), -1, &statement, nullptr) != SQLITE_OK)
        throw failed();
    int step = SQLITE_ROW;
    // The statement is finalized once on every path. That covers a throwing callback, a failed
    // step (where the message is taken before finalizing, while it still describes the failure)
    // and SQLITE_DONE.
    try {
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    if (step != SQLITE_DONE) {
        const AppError error = failed();
        sqlite3_finalize(statement);
        throw error;
    }
    sqlite3_finalize(statement);
}

void RegisterTable::reloadRowIds(bool keepColumns) {
    QList<qint64> ids;
    ids.reserve(rowIds_.size());
    // Ordering by rowid keeps rowIds_ sorted, which every binary search and lower_bound on it
    // relies on.
    scan(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedTable()),
         [&](sqlite3_stmt* row) { ids << sqlite3_column_int64(row, 0); });
    rowIds_ = std::move(ids);
    // Positions may now denote other records, so the remembered position, the data version and the
    // record cache are all reset.
    lastPosition_ = -1;
    dataVersion_ = dataVersion();
    records_.clear();
    // A folded column survives only when keepColumns is set and its length equals the new record
    // count; otherwise it is dropped and rebuilt on next use. post() and remove() patch each
    // column to the new count first, so their columns pass when no one else wrote.
    for (auto column = folded_.begin(); column != folded_.end();)
        column = keepColumns && column->size() == rowIds_.size() ? std::next(column)
                                                                 : folded_.erase(column);
}

// Builds the folded column ahead of time, so the first search on that field does not pay for
// reading it.
void RegisterTable::readForSearch(const QString& name) {
    foldedColumn(fieldIndex(name));
}

const QList<QString>& RegisterTable::foldedColumn(int index) {
    const auto found = folded_.constFind(index);
    if (found != folded_.constEnd())
        return *found;
    // Picture fields are never read and fold to an empty string at every position.
    QList<QString> column(rowIds_.size());
    if (fields_[index].kind != RegisterField::Kind::Picture) {
        // Matched by row id, so records that came or went since the last refresh do not shift
        // the others.
        qsizetype position = 0;
        scan(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                 .arg(quotedField(index), quotedTable()),
             [&](sqlite3_stmt* row) {
                 const qint64 id = sqlite3_column_int64(row, 0);
                 // Both lists are in rowid order, so one pass merges them. For table ids {3, 4, 8}
                 // against rowIds_ {3, 5, 8}, id 3 fills position 0 and id 4 is skipped. Id 8
                 // fills position 2, and position 1 (id 5, since deleted) stays empty.
                 while (position < rowIds_.size() && rowIds_[position] < id)
                     ++position;
                 if (position < rowIds_.size() && rowIds_[position] == id)
                     column[position] = fold(columnText(row, 1));
             });
    }
    // The column stays cached until reloadRowIds() drops it or a write patches it.
    return *folded_.insert(index, std::move(column));
}

bool RegisterTable::passesFilter(int position) {
    if (!filtered_ || filterField_ < 0)
        return true;
    const QString& value = foldedColumn(filterField_)[position];
    // Equal needs the whole folded value to match; the other condition passes values ordered at or
    // after the filter text in QString comparison.
    return filterCondition_ == Condition::Equal ? value == filterText_ : value >= filterText_;
}

void RegisterTable::rebuildView() {
    // view_ is built in ascending position order, which currentRow(), setRecNo() and
    // placeCurrentAfterChange() need for their binary searches.
    view_.clear();
    view_.reserve(rowIds_.size());
    if (!filtered_ || filterField_ < 0) {
        for (int i = 0; i < rowIds_.size(); ++i)
            view_ << i;
        return;
    }
    const QList<QString>& column = foldedColumn(filterField_);
    for (int i = 0; i < rowIds_.size(); ++i) {
        const QString& value = column[i];
        if (filterCondition_ == Condition::Equal ? value == filterText_ : value >= filterText_)
            view_ << i;
    }
}

QList<QVariant> RegisterTable::fetchRecord(qint64 rowId) const {
    // A cached record, including one patched after a save, comes back without a query.
    const auto kept = records_.constFind(rowId);
    if (kept != records_.constEnd())
        return *kept;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedTable()));
    q.addBindValue(rowId);
    if (!q.exec())
        throw RegisterError::engine(fileName_, q.lastError());
    QList<QVariant> values(fields_.size());
    // A row id the table no longer has yields one invalid value per field, and that record is
    // cached as well.
    if (q.next())
        for (int i = 0; i < fields_.size(); ++i)
            values[i] = q.value(i);
    // When the cache reaches kKeptRecords it is emptied wholesale, not trimmed.
    if (records_.size() >= kKeptRecords)
        records_.clear();
    records_.insert(rowId, values);
    return values;
}

void RegisterTable::loadCurrent() {
    // Loading discards the unsaved-edit flags. With no current record, current_ holds one null
    // value per field, so field reads still find a slot.
    modified_ = false;
    changed_.clear();
    if (currentPosition_ < 0) {
        current_ = QList<QVariant>(fields_.size());
        return;
    }
    current_ = fetchRecord(rowIds_[currentPosition_]);
}

void RegisterTable::saveBeforeMove() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // A touched edit or insert is written; an untouched one is dropped, which also removes the
    // blank insert row.
    if (modified_)
        post();
    else
        cancel();
}

void RegisterTable::moveToPosition(int position) {
    // Moving to the position already current does not reload it.
    if (position == currentPosition_)
        return;
    currentPosition_ = position;
    loadCurrent();
    emit currentMoved();
}

void RegisterTable::placeCurrentAfterChange(int preferredRow) {
    // A position counts as shown only if it is not -1 and the sorted view_ holds it.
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
    // An empty view leaves no current record but keeps the last one in lastPosition_ for the check
    // above.
    if (view_.isEmpty()) {
        if (currentPosition_ >= 0)
            lastPosition_ = currentPosition_;
        currentPosition_ = -1;
        return;
    }
    // Otherwise the record at the preferred grid row becomes current, clamped to the view:
    // preferring row 7 in a 3-row view picks view_[2].
    currentPosition_ = view_[std::clamp(preferredRow, 0, int(view_.size()) - 1)];
}

void RegisterTable::showNewView(int preferredRow) {
    // The view must exist before a current record is chosen from it, and the record is loaded
    // before views are told to reset.
    rebuildView();
    placeCurrentAfterChange(preferredRow);
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

int RegisterTable::recNo() const {
    // While inserting, the number is the one the new record will take, before the record it was
    // inserted at. At position 4 that is 5; with no current record among 10 records it is 11.
    if (state_ == State::Insert)
        return (currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size())) + 1;
    return currentPosition_ + 1;
}

void RegisterTable::setRecNo(int recNo) {
    if (state_ == State::Inactive)
        return;
    saveBeforeMove();
    // recNo counts from 1. A number outside the table or filtered out of the view is ignored,
    // though the pending edit has already been saved.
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
    saveBeforeMove();
    const int row = currentRow();
    // The current record is remembered by row id, since its position can change when row ids are
    // reloaded.
    const std::optional<qint64> keep =
        currentPosition_ >= 0 ? std::optional(rowIds_[currentPosition_]) : std::nullopt;
    // Row ids are read again only when another connection wrote; otherwise only the record cache
    // is emptied.
    if (dataVersion() != dataVersion_) {
        reloadRowIds();
        currentPosition_ = positionOf(keep);
        rebuildView();
    }
    records_.clear();
    // If the old current record is gone, the grid row it held is preferred.
    placeCurrentAfterChange(row);
    loadCurrent();
    emit rowsReset();
    emit currentMoved();
}

QString RegisterTable::text(const QString& name) const {
    // Reads the value in current_, which includes unsaved edits.
    return textForm(current_.value(fieldIndex(name)));
}

void RegisterTable::checkWritable() const {
    if (state_ == State::Inactive)
        throw AppError(QStringLiteral("Няма отворена таблица"));
}

void RegisterTable::setText(const QString& name, const QString& text) {
    const int index = fieldIndex(name);
    const RegisterField& f = fields_[index];
    // The checks come before edit(), so refused text leaves the state and record untouched. Blank
    // text is accepted in a decimal field, and the text itself is stored, not a parsed number.
    if (f.kind == RegisterField::Kind::Picture)
        throw AppError(QStringLiteral("В полето \"%1\" се зарежда картина, не текст").arg(f.name));
    if (f.kind == RegisterField::Kind::Decimal && !text.trimmed().isEmpty() && !Amount::parse(text))
        throw AppError::notANumber(text);
    edit();
    setValue(index, text);
}

QByteArray RegisterTable::picture(const QString& name) const {
    const int index = fieldIndex(name);
    if (fields_[index].kind != RegisterField::Kind::Picture)
        return {};
    return current_.value(index).toByteArray();
}

void RegisterTable::setPicture(const QString& name, const QByteArray& bitmap) {
    const int index = fieldIndex(name);
    if (fields_[index].kind != RegisterField::Kind::Picture)
        throw AppError(
            QStringLiteral("Полето \"%1\" не е поле за картина").arg(fields_[index].name));
    edit();
    // An empty bitmap becomes a null QByteArray variant, which the driver binds as NULL.
    setValue(index, bitmap.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : bitmap);
}

void RegisterTable::setValue(int index, const QVariant& value) {
    current_[index] = value;
    modified_ = true;
    // changed_ lists each field once, in the order first changed; post() binds values in that
    // order.
    if (!changed_.contains(index))
        changed_ << index;
    emit currentEdited();
}

void RegisterTable::edit() {
    checkWritable();
    // Edit and Insert are left as they are, so repeated setText() calls gather into one pending
    // change.
    if (state_ != State::Browse)
        return;
    // With no record shown there is nothing to edit, so a first write starts a new record instead.
    if (view_.isEmpty()) {
        insert();
        return;
    }
    state_ = State::Edit;
    modified_ = false;
    changed_.clear();
}

void RegisterTable::insert() {
    checkWritable();
    emit aboutToChangeRows();
    // An earlier pending change is saved before the blank record replaces current_.
    saveBeforeMove();
    // The blank row appears at the current grid row, or row 0 when none is current.
    // currentPosition_ is kept because post() places the new record before it.
    insertRow_ = std::max(currentRow(), 0);
    state_ = State::Insert;
    current_ = QList<QVariant>(fields_.size());
    modified_ = false;
    changed_.clear();
    emit rowsReset();
    emit currentMoved();
}

void RegisterTable::cancel() {
    if (state_ == State::Edit) {
        state_ = State::Browse;
        loadCurrent();
        // Dropping an edit only changes values, but dropping an insert removes the blank row, so
        // views are reset.
        emit currentEdited();
    } else if (state_ == State::Insert) {
        state_ = State::Browse;
        insertRow_ = -1;
        loadCurrent();
        emit rowsReset();
        emit currentMoved();
    }
}

qint64 RegisterTable::makeRoomAt(int position) {
    if (position >= rowIds_.size())
        return rowIds_.isEmpty() ? 1 : rowIds_.last() + 1;
    const qint64 at = rowIds_[position];
    const qint64 below = position > 0 ? rowIds_[position - 1] : 0;
    // A gap below the record at position lets the new record take the id just under it: ids {2, 5}
    // at position 1 give 4.
    if (at - below > 1)
        return at - 1;

    // The run of consecutive row ids from `at` moves up by one. It goes above every id first
    // and then down into place, so no statement ever meets an id still in use.
    int end = position;
    while (end + 1 < rowIds_.size() && rowIds_[end + 1] == rowIds_[end] + 1)
        ++end;
    const qint64 top = rowIds_[end];
    // Example: ids {1, 2, 3, 7} at position 1 give at 2, a run ending at 3 and offset 7 - 2 + 2 =
    // 7. Ids 2..3 go up to 9..10, then down by 6 to 3..4, freeing id 2 with the record order
    // unchanged.
    const qint64 offset = rowIds_.last() - at + 2;
    QSqlQuery up(db_);
    up.prepare(QStringLiteral("UPDATE %1 SET rowid = rowid + ? WHERE rowid BETWEEN ? AND ?")
                   .arg(quotedTable()));
    up.addBindValue(offset);
    up.addBindValue(at);
    up.addBindValue(top);
    if (!up.exec())
        throw RegisterError::engine(fileName_, up.lastError());
    QSqlQuery down(db_);
    down.prepare(QStringLiteral("UPDATE %1 SET rowid = rowid - ? WHERE rowid BETWEEN ? AND ?")
                     .arg(quotedTable()));
    down.addBindValue(offset - 1);
    down.addBindValue(at + offset);
    down.addBindValue(top + offset);
    if (!down.exec())
        throw RegisterError::engine(fileName_, down.lastError());
    // rowIds_ is not updated here; post() reloads it after the insert.
    return at;
}

QString RegisterTable::updateCurrent(const QString& name,
                                     const std::function<QString(const QString&)>& decide) {
    const int index = fieldIndex(name);
    // Picture fields are refused before anything is saved or locked.
    if (fields_[index].kind == RegisterField::Kind::Picture)
        throw AppError(QStringLiteral("В полето \"%1\" се зарежда картина, не текст")
                           .arg(fields_[index].name));
    checkWritable();
    // Any pending edit or insert is written first, so the stored value includes it and the current
    // record exists in the table.
    post();
    // With no current record, for instance in an empty view, there is nothing to update.
    if (currentPosition_ < 0)
        throw AppError(QStringLiteral("Таблицата \"%1\" няма текущ запис").arg(fileName_));
    const qint64 rowId = rowIds_[currentPosition_];

    // An immediate transaction takes the write lock before reading, so the value read is the
    // value replaced.
    QSqlQuery begin(db_);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw RegisterError::engine(fileName_, begin.lastError());
    QString stored;
    try {
        QSqlQuery read(db_);
        read.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                         .arg(quotedField(index), quotedTable()));
        read.addBindValue(rowId);
        if (!read.exec())
            throw RegisterError::engine(fileName_, read.lastError());
        if (!read.next())
            throw AppError(QStringLiteral("Записът в таблицата \"%1\" е изтрит междувременно")
                               .arg(fileName_));
        // decide gets the stored text as textForm() gives it and returns the text to store. If it
        // throws, the transaction is rolled back like any other failure.
        const QString replacement = decide(textForm(read.value(0)));
        // The read statement is released before the write and the commit run on the same
        // connection.
        read.finish();
        QSqlQuery write(db_);
        write.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                          .arg(quotedTable(), quotedField(index)));
        write.addBindValue(replacement);
        write.addBindValue(rowId);
        if (!write.exec())
            throw RegisterError::engine(fileName_, write.lastError());
        QSqlQuery commit(db_);
        if (!commit.exec(QStringLiteral("COMMIT")))
            throw RegisterError::engine(fileName_, commit.lastError());
        stored = replacement;
    } catch (...) {
        // Any failure, a failed COMMIT included, rolls back and rethrows, leaving the stored value
        // as it was.
        QSqlQuery(QStringLiteral("ROLLBACK"), db_);
        throw;
    }

    // After the commit, current_, its cached copy and any folded column are patched in place
    // instead of read again.
    current_[index] = stored;
    records_.insert(rowId, current_);
    const auto column = folded_.find(index);
    if (column != folded_.end())
        (*column)[currentPosition_] = fold(stored);
    // A change to the filtered field can move the record into or out of the view, so the view is
    // rebuilt around the same grid row.
    if (filtered_ && index == filterField_)
        showNewView(currentRow());
    else
        emit currentEdited();
    return stored;
}

void RegisterTable::post() {
    if (state_ == State::Edit) {
        // An edit with no changes returns to Browse without writing.
        if (!modified_) {
            state_ = State::Browse;
            return;
        }
        const qint64 rowId = rowIds_[currentPosition_];
        QStringList sets;
        // Only changed fields are written, bound in changed_ order with the row id last: changing
        // field 3 then field 1 gives SET f3 = ?, f1 = ? WHERE rowid = ?.
        for (int index : changed_)
            sets << quotedField(index) + QStringLiteral(" = ?");
        {
            TransactionGuard transaction(db_, fileName_);
            QSqlQuery q(db_);
            q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(quotedTable(), sets.join(QStringLiteral(", "))));
            for (int index : changed_)
                q.addBindValue(current_[index]);
            q.addBindValue(rowId);
            if (!q.exec())
                throw RegisterError::engine(fileName_, q.lastError());
            // commit() is reached only after the update succeeded; a throw leaves the state Edit
            // with the changes still in current_.
            transaction.commit();
        }
        records_.insert(rowId, current_);
        for (int index : changed_) {
            const auto column = folded_.find(index);
            if (column != folded_.end())
                (*column)[currentPosition_] = fold(textForm(current_[index]));
        }
        state_ = State::Browse;
        modified_ = false;
        // filterTouched is taken before changed_ is cleared, because the view must be rebuilt when
        // the filtered field changed.
        const bool filterTouched = filtered_ && changed_.contains(filterField_);
        changed_.clear();
        if (filterTouched) {
            showNewView(currentRow());
        } else {
            emit currentEdited();
        }
        return;
    }
    if (state_ != State::Insert)
        return;

    // Another program may have changed the file since it was last read; the room for the new
    // record is made among the records as they are now.
    if (dataVersion() != dataVersion_) {
        const std::optional<qint64> keep =
            currentPosition_ >= 0 ? std::optional(rowIds_[currentPosition_]) : std::nullopt;
        reloadRowIds();
        currentPosition_ = positionOf(keep);
    }
    // The new record goes before the current record's position, or after the last record when none
    // is current.
    const int position = currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size());
    qint64 rowId = 0;
    {
        TransactionGuard transaction(db_, fileName_);
        // The row-id shift and the insert run in one transaction, so they commit together or not
        // at all.
        rowId = makeRoomAt(position);
        // Only the row id and the changed fields are listed; other columns get what the table
        // gives omitted columns.
        QStringList columns{QStringLiteral("rowid")};
        QStringList marks{QStringLiteral("?")};
        for (int index : changed_) {
            columns << quotedField(index);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedTable(), columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", "))));
        q.addBindValue(rowId);
        for (int index : changed_)
            q.addBindValue(current_[index]);
        if (!q.exec())
            throw RegisterError::engine(fileName_, q.lastError());
        transaction.commit();
    }
    // The blank row's grid row is kept so the saved record shows in that same row.
    const int row = insertRow_;
    state_ = State::Browse;
    insertRow_ = -1;
    // The searched columns take the new record in place, unless another program wrote too.
    const bool othersWrote = dataVersion() != dataVersion_;
    for (auto column = folded_.begin(); column != folded_.end(); ++column)
        column->insert(position, fold(textForm(current_[column.key()])));
    reloadRowIds(!othersWrote);
    const auto at = std::lower_bound(rowIds_.cbegin(), rowIds_.cend(), rowId);
    // lower_bound finds the new row id's position in the reloaded ids.
    currentPosition_ = int(at - rowIds_.cbegin());
    showNewView(row);
}

void RegisterTable::remove() {
    // Views are warned even when nothing is deleted below.
    emit aboutToChangeRows();
    if (state_ == State::Insert) {
        // Removing during an insert discards the blank record without touching the file.
        cancel();
        return;
    }
    if (state_ == State::Inactive || currentPosition_ < 0)
        return;
    const int row = currentRow();
    {
        TransactionGuard transaction(db_, fileName_);
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()));
        q.addBindValue(rowIds_[currentPosition_]);
        if (!q.exec())
            throw RegisterError::engine(fileName_, q.lastError());
        transaction.commit();
    }
    state_ = State::Browse;
    const bool othersWrote = dataVersion() != dataVersion_;
    for (QList<QString>& column : folded_)
        column.removeAt(currentPosition_);
    currentPosition_ = -1;
    reloadRowIds(!othersWrote);
    // Removing the last of 5 shown rows (row 4) makes row 3 current, since the preferred row is
    // clamped to the shorter view.
    showNewView(row);
}

bool RegisterTable::locate(const QString& name, const QString& prefix) {
    const int index = fieldIndex(name);
    // The field is checked before the pending edit is saved, so an unknown name throws with
    // nothing written.
    saveBeforeMove();
    const QString wanted = fold(prefix);
    const QList<QString>& column = foldedColumn(index);
    // Only shown records are searched, in view order, and the first whose folded value starts with
    // the folded prefix becomes current. Without a match the current record stays.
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
    saveBeforeMove();
    filterField_ = index;
    filterCondition_ = condition;
    // The text is folded once here, so the filter compares folded with folded. The new filter
    // shows at once only while filtering is on; otherwise it waits for setFiltered(true).
    filterText_ = fold(text);
    if (filtered_)
        showNewView(0);
}

void RegisterTable::setFiltered(bool on) {
    if (state_ == State::Inactive || on == filtered_)
        return;
    saveBeforeMove();
    filtered_ = on;
    // Switching the filter prefers the first row when the current record is not in the new view.
    showNewView(0);
}

int RegisterTable::rowCount() const {
    // While inserting, the blank row adds one row to the grid.
    return int(view_.size()) + (state_ == State::Insert ? 1 : 0);
}

int RegisterTable::currentRow() const {
    if (state_ == State::Insert)
        return insertRow_;
    const auto at = std::lower_bound(view_.cbegin(), view_.cend(), currentPosition_);
    // A current record outside the view, or none, has no grid row and gives -1.
    if (currentPosition_ < 0 || at == view_.cend() || *at != currentPosition_)
        return -1;
    return int(at - view_.cbegin());
}

void RegisterTable::moveToRow(int row) {
    if (state_ == State::Inactive || row < 0 || row >= rowCount() || row == currentRow())
        return;
    int target = row;
    // Grid rows after the blank insert row index view_ one lower: with the blank row at 2, row 5
    // is view_[4].
    if (state_ == State::Insert && row > insertRow_)
        --target;
    int position = view_[target];
    // Saving a new record puts it before the record it was inserted at.
    const bool insertSaved = state_ == State::Insert && modified_;
    const int insertedAt = currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size());
    saveBeforeMove();
    // Saving the insert puts the new record at insertedAt, pushing each position at or past it up
    // by one: target position 6 with insertedAt 4 becomes 7.
    if (insertSaved && position >= insertedAt)
        ++position;
    // The target is checked again, since saving may have rebuilt the view under a filter.
    if (position < rowIds_.size() && std::binary_search(view_.cbegin(), view_.cend(), position))
        moveToPosition(position);
}

QVariant RegisterTable::valueAt(int row, int column) const {
    // Grid columns map to field numbers through order_.
    const int index = order_[column];
    if (state_ == State::Insert) {
        if (row == insertRow_)
            return current_[index];
        if (row > insertRow_)
            --row;
    }
    const int position = view_[row];
    // The current record is shown from current_, so unsaved edits appear in the grid; other rows
    // come through the record cache.
    if (position == currentPosition_ && state_ != State::Insert)
        return current_[index];
    return fetchRecord(rowIds_[position])[index];
}
