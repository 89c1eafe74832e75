#include "core/registers/RegisterTable.h"

#include "core/registers/ScanRows.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

// The register's side of its engine: an SQLite file of the start folder, or a table on the
// server the start folder names, as the engine chosen when the register was opened has it.

void RegisterTable::connectTo(const QString& folder) {
    engine_ = StorageEngine::forFolder(folder);
    db_ = engine_->open(connection_, QDir(folder).filePath(fileName_), false,
                        [this](const QString& reason) { return failed(QSqlError(reason)); });
    engine_->makeDurable(db_, failedText());
}

QSqlQuery& RegisterTable::preparedQuery(QSqlQuery& kept, const QString& sql) const {
    return StorageEngine::prepareOnce(kept, db_, sql,
                                      [this](const QSqlError& error) { return failed(error); });
}

qint64 RegisterTable::dataVersion() const {
    return engine_->changeCount(versionQuery_, db_, tableName_, failedText());
}

// Whole columns (the row ids, a searched field's values) are read straight through the
// connection's engine handle: for a register of a hundred thousand records this takes a fraction
// of the time a query object needs to hand every value over one by one.
void RegisterTable::scan(const QString& sql, const std::function<void(const ScanRow&)>& row) const {
    engine_->scan(db_, sql, row, [this](const QSqlError& error) { return failed(error); });
}

AppError RegisterTable::failed(const QSqlError& error) const {
    return engine_->tableFailure(db_, fileName_, tableName_, error);
}

StorageEngine::Failed RegisterTable::failedText() const {
    return [this](const QString& reason) { return failed(QSqlError(reason)); };
}

void RegisterTable::reconnectIfLost() {
    // Statements prepared on the lost connection are gone with it.
    if (engine_->reconnectIfLost(db_)) {
        fetchQuery_ = QSqlQuery();
        versionQuery_ = QSqlQuery();
    }
}

// On the server an own change moves the register's count of changes as another desk's does.
// Read as the change's transaction begins and again before it commits, the count rose by exactly
// the statements the change ran when no one else wrote: after its first statement no other desk
// can move the count until the commit, and a desk that wrote before it shows in the first read.
// SQLite's count moves for other programs' changes only, so it needs none of this.
void RegisterTable::beginOwnWrite() {
    ownStatements_ = 0;
    if (engine_->countsOwnChanges())
        versionBefore_ = dataVersion();
}

void RegisterTable::endOwnWrite() {
    if (engine_->countsOwnChanges())
        versionAfter_ = dataVersion();
}

bool RegisterTable::wroteAlone() {
    if (!engine_->countsOwnChanges())
        return dataVersion() == dataVersion_;
    const bool alone =
        versionBefore_ == dataVersion_ && versionAfter_ == versionBefore_ + ownStatements_;
    if (alone)
        dataVersion_ = versionAfter_;
    return alone;
}
