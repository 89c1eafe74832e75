/*
 * Edits the open register's current record in a buffer and writes it to the database. setText and
 * setPicture check the field, then call edit, which moves Browse to Edit (or to Insert on an empty
 * view); setValue stores the value and notes the field index in changed_. post writes the buffer
 * through postEdit (one UPDATE of the changed fields) or postInsert (makeRoomAt, then INSERT).
 * Each write runs inside a TransactionGuard between beginOwnWrite and endOwnWrite, and bumps
 * ownStatements_. Afterwards records_, the folded_ search columns and rowIds_ are brought up to
 * date and the view is redrawn. updateCurrent posts first, then rewrites one field from its stored
 * value under a lock.
 */
#include "core/registers/RegisterTable.h"

#include "core/invoice/Amount.h"
#include "core/platform/AppError.h"
#include "core/registers/RegisterError.h"
#include "core/registers/RegisterText.h"
#include "core/registers/TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

// The register's changes: editing and inserting records in the buffer, writing them in one
// transaction each, and deleting.

using namespace RegisterText;

// Only Inactive is refused; Browse, Edit and Insert all let a change through.
void RegisterTable::checkWritable() const {
    if (state_ == State::Inactive)
        throw AppError(QStringLiteral("Няма отворена таблица"));
}

void RegisterTable::setText(const QString& name, const QString& text) {
    const int index = fieldIndex(name);
    const RegisterField& f = fields_[index];
    if (f.kind == RegisterField::Kind::Picture)
        throw AppError(QStringLiteral("В полето \"%1\" се зарежда картина, не текст").arg(f.name));
    // A blank or all-space text is accepted for a decimal field and clears it. Any other text must
    // parse as an Amount.
    if (f.kind == RegisterField::Kind::Decimal && !text.trimmed().isEmpty() && !Amount::parse(text))
        throw AppError::notANumber(text);
    // edit must come before setValue. On an empty view, edit calls insert, which replaces current_
    // with a fresh buffer and would wipe a value already set.
    edit();
    setValue(index, text);
}

void RegisterTable::setPicture(const QString& name, const QByteArray& bitmap) {
    const int index = fieldIndex(name);
    if (fields_[index].kind != RegisterField::Kind::Picture)
        throw AppError(
            QStringLiteral("Полето \"%1\" не е поле за картина").arg(fields_[index].name));
    edit();
    // An empty bitmap clears the picture: the buffer gets a QVariant made from the byte-array type
    // alone, with nothing copied from bitmap.
    setValue(index, bitmap.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : bitmap);
}

// changed_ keeps each field index once, in the order fields were first set. postEdit and
// postInsert build their column lists and bind their values in that same order.
void RegisterTable::setValue(int index, const QVariant& value) {
    current_[index] = value;
    modified_ = true;
    if (!changed_.contains(index))
        changed_ << index;
    emit currentEdited();
}

// Only Browse starts an edit. In Edit or Insert it returns at once, so successive setText calls
// keep adding to the same changed_ list.
void RegisterTable::edit() {
    checkWritable();
    if (state_ != State::Browse)
        return;
    // With no records there is nothing to edit, so the first change starts a new record instead.
    if (view_.isEmpty()) {
        insert();
        return;
    }
    state_ = State::Edit;
    modified_ = false;
    changed_.clear();
}

// saveBeforeMove runs while the old state is still in place. The new record is shown at the
// current row, or at row 0 when currentRow() is -1. current_ becomes one empty QVariant per field,
// and only fields later set through setValue are written by the INSERT.
void RegisterTable::insert() {
    checkWritable();
    emit aboutToChangeRows();
    saveBeforeMove();
    insertRow_ = std::max(currentRow(), 0);
    state_ = State::Insert;
    current_ = QList<QVariant>(fields_.size());
    modified_ = false;
    changed_.clear();
    emit rowsReset();
    emit currentMoved();
}

// Edit goes back to the stored record and only the current values change. Insert also removes the
// unsaved row, so the rows are reset and the current position is announced again. Browse and
// Inactive are left as they are.
void RegisterTable::cancel() {
    if (state_ == State::Edit) {
        state_ = State::Browse;
        loadCurrent();
        emit currentEdited();
    } else if (state_ == State::Insert) {
        state_ = State::Browse;
        insertRow_ = -1;
        loadCurrent();
        emit rowsReset();
        emit currentMoved();
    }
}

// Returns the rowid for a new record placed before the record at `position`, relying on rowIds_
// being ascending. Past the end the id is last + 1, or 1 for an empty table. When there is a gap
// below the record at `position`, the id is at - 1; for ids [3, 7] at position 1 that gives 6.
// rowIds_ itself is not changed here; postInsert reloads it.
qint64 RegisterTable::makeRoomAt(int position) {
    if (position >= rowIds_.size())
        return rowIds_.isEmpty() ? 1 : rowIds_.last() + 1;
    const qint64 at = rowIds_[position];
    const qint64 below = position > 0 ? rowIds_[position - 1] : 0;
    if (at - below > 1)
        return at - 1;

    // The run of consecutive row ids from `at` moves up by one. It goes above every id first
    // and then down into place, so no statement ever meets an id still in use.
    int end = position;
    while (end + 1 < rowIds_.size() && rowIds_[end + 1] == rowIds_[end] + 1)
        ++end;
    const qint64 top = rowIds_[end];
    // For ids [1, 2, 3, 9] and position 0: end reaches index 2, so top = 3 and offset = 9 - 1 + 2
    // = 10. The first UPDATE moves 1..3 to 11..13. The second subtracts 9 from the ids in 11..13,
    // giving 2..4, and id 1 is returned. Because at + offset = last + 2, the second range holds
    // only the moved rows.
    const qint64 offset = rowIds_.last() - at + 2;
    QSqlQuery up(db_);
    up.prepare(QStringLiteral("UPDATE %1 SET rowid = rowid + ? WHERE rowid BETWEEN ? AND ?")
                   .arg(quotedTable()));
    up.addBindValue(offset);
    up.addBindValue(at);
    up.addBindValue(top);
    if (!up.exec())
        throw failed(up.lastError());
    ++ownStatements_;
    QSqlQuery down(db_);
    down.prepare(QStringLiteral("UPDATE %1 SET rowid = rowid - ? WHERE rowid BETWEEN ? AND ?")
                     .arg(quotedTable()));
    down.addBindValue(offset - 1);
    down.addBindValue(at + offset);
    down.addBindValue(top + offset);
    if (!down.exec())
        throw failed(down.lastError());
    ++ownStatements_;
    return at;
}

// `decide` gets the field's stored text and returns the replacement, which is written, cached and
// returned. A picture field is refused before anything else is checked.
QString RegisterTable::updateCurrent(const QString& name,
                                     const std::function<QString(const QString&)>& decide) {
    const int index = fieldIndex(name);
    if (fields_[index].kind == RegisterField::Kind::Picture)
        throw AppError(QStringLiteral("В полето \"%1\" се зарежда картина, не текст")
                           .arg(fields_[index].name));
    checkWritable();
    // post first writes any buffered edit or insert, so the row read below already holds it and
    // the state is Browse.
    post();
    if (currentPosition_ < 0)
        throw AppError(QStringLiteral("Таблицата \"%1\" няма текущ запис").arg(fileName_));
    const qint64 rowId = rowIds_[currentPosition_];

    // The write lock (the file's, or the row's on the server) is taken before the value is
    // read, so the value read is the value replaced.
    reconnectIfLost();
    QString stored;
    {
        TransactionGuard transaction(db_, *engine_, failedText());
        beginOwnWrite();
        QSqlQuery read(db_);
        read.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?%3")
                         .arg(quotedField(index), quotedTable(), engine_->lockRowClause()));
        read.addBindValue(rowId);
        if (!read.exec())
            throw failed(read.lastError());
        // No row means another program deleted the record after it was loaded. The throw leaves
        // the transaction without reaching commit.
        if (!read.next())
            throw AppError(
                QStringLiteral("Записът в таблицата \"%1\" е изтрит междувременно").arg(fileName_));
        const QString replacement = decide(textForm(read.value(0)));
        // The SELECT's result is released before the UPDATE runs on the same connection.
        read.finish();
        QSqlQuery write(db_);
        write.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                          .arg(quotedTable(), quotedField(index)));
        write.addBindValue(replacement);
        write.addBindValue(rowId);
        if (!write.exec())
            throw failed(write.lastError());
        ++ownStatements_;
        endOwnWrite();
        transaction.commit();
        stored = replacement;
    }

    // wroteAlone is called here only on engines whose change count moves with their own writes.
    // postInsert and remove always call it and use its result.
    if (engine_->countsOwnChanges())
        wroteAlone();
    current_[index] = stored;
    records_.insert(rowId, current_);
    const auto column = folded_.find(index);
    if (column != folded_.end())
        column->set(currentPosition_, fold(stored));
    // A new value in the filter field may take the record out of the filtered view, so the view is
    // rebuilt around the current row rather than just repainted.
    if (filtered_ && index == filterField_)
        showNewView(currentRow());
    else
        emit currentEdited();
    return stored;
}

// In Browse or Inactive there is nothing buffered and nothing is written.
void RegisterTable::post() {
    if (state_ == State::Edit)
        postEdit();
    else if (state_ == State::Insert)
        postInsert();
}

// An edit that set no field ends without a statement. Otherwise one UPDATE sets each changed
// field; changed_ = [2, 0] gives "SET f2 = ?, f0 = ?" bound in that order, then the rowid.
void RegisterTable::postEdit() {
    if (!modified_) {
        state_ = State::Browse;
        return;
    }
    reconnectIfLost();
    const qint64 rowId = rowIds_[currentPosition_];
    QStringList sets;
    for (int index : changed_)
        sets << quotedField(index) + QStringLiteral(" = ?");
    {
        TransactionGuard transaction(db_, *engine_, failedText());
        beginOwnWrite();
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quotedTable(), sets.join(QStringLiteral(", "))));
        for (int index : changed_)
            q.addBindValue(current_[index]);
        q.addBindValue(rowId);
        if (!q.exec())
            throw failed(q.lastError());
        ++ownStatements_;
        endOwnWrite();
        transaction.commit();
    }
    if (engine_->countsOwnChanges())
        wroteAlone();
    records_.insert(rowId, current_);
    for (int index : changed_) {
        const auto column = folded_.find(index);
        if (column != folded_.end())
            column->set(currentPosition_, fold(textForm(current_[index])));
    }
    state_ = State::Browse;
    modified_ = false;
    // This is read before changed_ is cleared, since the list is what tells whether the filter
    // field changed.
    const bool filterTouched = filtered_ && changed_.contains(filterField_);
    changed_.clear();
    if (filterTouched)
        showNewView(currentRow());
    else
        emit currentEdited();
}

void RegisterTable::postInsert() {
    reconnectIfLost();
    // Another program may have changed the table since it was last read; the room for the new
    // record is made among the records as they are now.
    const auto readChanges = [this](bool always) {
        // The table is reread only when forced or when dataVersion() differs from the version last
        // read. The current record is then found again by its rowid, or stays unset when there was
        // none.
        if (!always && dataVersion() == dataVersion_)
            return;
        const std::optional<qint64> keep =
            currentPosition_ >= 0 ? std::optional(rowIds_[currentPosition_]) : std::nullopt;
        reloadRowIds();
        currentPosition_ = positionOf(keep);
    };
    int position = 0;
    qint64 rowId = 0;
    {
        // Another program inserting at the same moment would make room at the same place: the
        // table is locked for the insert (the file's write lock, the server table's lock) and
        // the records are looked at again under the lock.
        TransactionGuard transaction(db_, *engine_, failedText());
        engine_->lockTable(db_, quotedTable(), failedText());
        // Where its own changes move the change count (the server), the records are read again
        // whatever the count says: two desks taking the first record of an empty register at
        // once both found the count unchanged and both placed their record first.
        readChanges(engine_->countsOwnChanges());
        beginOwnWrite();
        // The new record goes before the current record, or at the end when there is no current
        // record.
        position = currentPosition_ >= 0 ? currentPosition_ : int(rowIds_.size());
        rowId = makeRoomAt(position);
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
            throw failed(q.lastError());
        ++ownStatements_;
        endOwnWrite();
        transaction.commit();
    }
    // insertRow_ is saved before it is reset, because showNewView needs the row where the new
    // record was shown.
    const int row = insertRow_;
    state_ = State::Browse;
    insertRow_ = -1;
    // The searched columns take the new record in place, unless another program wrote too.
    const bool othersWrote = !wroteAlone();
    // Each folded column gets the new record's text at the same position as its rowid, keeping the
    // columns aligned with rowIds_.
    for (auto column = folded_.begin(); column != folded_.end(); ++column)
        column->insert(position, fold(textForm(current_[column.key()])));
    reloadRowIds(!othersWrote);
    // rowIds_ is ascending, so lower_bound finds the new id's place. For ids [1, 2, 3, 4, 9] and
    // rowId 1, the position is 0.
    const auto at = std::lower_bound(rowIds_.cbegin(), rowIds_.cend(), rowId);
    currentPosition_ = int(at - rowIds_.cbegin());
    showNewView(row);
}

// aboutToChangeRows is emitted first, even when nothing is then deleted. An unsaved new record is
// discarded through cancel, and no statement is run.
void RegisterTable::remove() {
    emit aboutToChangeRows();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Inactive || currentPosition_ < 0)
        return;
    reconnectIfLost();
    // The row is taken before currentPosition_ is cleared, so the view is rebuilt near where the
    // deleted record was.
    const int row = currentRow();
    {
        TransactionGuard transaction(db_, *engine_, failedText());
        beginOwnWrite();
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()));
        q.addBindValue(rowIds_[currentPosition_]);
        if (!q.exec())
            throw failed(q.lastError());
        ++ownStatements_;
        endOwnWrite();
        transaction.commit();
    }
    // Buffered edits of a record in Edit state are dropped along with the record.
    state_ = State::Browse;
    const bool othersWrote = !wroteAlone();
    // The record's entry is removed from each folded column so they stay aligned with the reloaded
    // rowIds_.
    for (FoldedColumn& column : folded_)
        column.removeAt(currentPosition_);
    currentPosition_ = -1;
    reloadRowIds(!othersWrote);
    showNewView(row);
}
