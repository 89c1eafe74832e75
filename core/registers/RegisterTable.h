#pragma once

#include "core/platform/AppError.h"
#include "core/registers/FoldedColumn.h"
#include "core/registers/RegisterField.h"
#include "core/registers/StorageEngine.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;
class ScanRow;

// One register file opened as a table: the table component the browser works through.
//
// A register is an SQLite file holding one table, or, when the start folder names a server
// ("server.txt"), the table of that name on the server, where a hidden column "rowid" keeps the
// records' order. Records carry no key of the program's own:
// a record is addressed by its record number, its 1-based place in the table's order (the order
// of SQLite's row ids). A record number names the same record whether or not a filter is in
// force, so a remembered record is found again after a search.
//
// The table shows the records that the filter in force lets through (the view) and keeps one of
// them current. The current record is edited in a buffer (edit, insert) and written by post();
// moving to another record, refreshing, searching or closing saves a changed record first, as
// the grid does when the cursor leaves a row. Every write is one transaction.
//
// Letter case is folded with Unicode's case folding (Cyrillic as Latin) in field names, locate
// and the filters. Search texts never become part of an SQL statement: the searches compare
// in memory against the folded values of the searched field, read once and kept until the
// register's file changes.
class RegisterTable : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Condition { Equal, AtLeast };

    explicit RegisterTable(QObject* parent = nullptr);
    ~RegisterTable() override;

    // Opens the register file `fileName` in `folder`, on its first record. Throws AppError with
    // the engine's message when the file is missing or is not a register.
    void open(const QString& folder, const QString& fileName);
    // Saves a changed record, closes the file and then sends afterClose(). Does nothing when no
    // register is open.
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    QString fileName() const { return fileName_; }

    // The field names in the table's own order.
    QStringList fieldNames() const;
    // The fields in the field order, the grid's column order.
    int fieldCount() const { return int(order_.size()); }
    const RegisterField& fieldAt(int column) const { return fields_[order_[column]]; }
    // The field of that name, found without regard to letter case; throws AppError naming it.
    const RegisterField& field(const QString& name) const;
    // Moves the named field to the first column; the order returns to the table's own order
    // when a register is next opened.
    void moveFieldFirst(const QString& name);

    // The records the filter lets through.
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.isEmpty() && state_ != State::Insert; }
    // The current record's number; 0 when there is none.
    int recNo() const;
    // The current record's row id in the file (or the server's table); 0 when there is none or
    // it is not saved yet. It names the record until a record is inserted before it.
    qint64 recordId() const;
    // Moves to the record with that number. A number with no record, or one that the filter
    // hides, leaves the current record where it is.
    void setRecNo(int recNo);
    void first();
    void last();
    // Re-reads the records from the file, keeping the current record when it is still there.
    void refresh();

    // The current record's text form of a field (the empty text for a missing value).
    QString text(const QString& field) const;
    // Sets a field's text, putting the record into editing. A decimal field refuses a text that
    // is not a decimal number (AppError) and keeps its value; the text is kept as given.
    void setText(const QString& field, const QString& text);
    // A picture field's image file bytes (a bitmap), empty when there is none.
    QByteArray picture(const QString& field) const;
    void setPicture(const QString& field, const QByteArray& bitmap);

    // Puts the current record into editing; on an empty view this starts a new record.
    void edit();
    // Starts a new empty record at the current place (before the current record).
    void insert();
    // Saves the edited or new record (a new one even when nothing was set in it). Throws
    // AppError with the engine's message; the record then stays in editing.
    void post();
    // Drops the changes of the edited or new record.
    void cancel();
    // Deletes the current record at once; the record after it becomes current.
    void remove();
    bool isModified() const { return modified_; }

    // Changes one text field of the current record from what the file holds now, not from what
    // was read when the record became current: in one write transaction the field is read
    // afresh and handed to `decide`, which returns the text to store or throws to leave the
    // record as it is. Another program writing the same record waits for the transaction, so
    // no change of its is written over. A record in editing is saved first. Returns the stored
    // text.
    QString updateCurrent(const QString& field,
                          const std::function<QString(const QString& stored)>& decide);

    // Moves to the first record of the view whose field begins with `prefix`, letter case
    // ignored. False, and the current record stays, when there is none.
    bool locate(const QString& field, const QString& prefix);
    // Reads a field's values for searching now, so that the first search in it does not wait
    // for them. They are kept until the file changes.
    void readForSearch(const QString& field);
    // The filter condition: the field equal to / greater than or equal to the text, letter case
    // ignored. It takes effect while filtering is on.
    void setFilter(const QString& field, Condition condition, const QString& text);
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }

    // The rows as the grid shows them: the view, with a new record not yet saved in its place.
    int rowCount() const;
    int currentRow() const;
    void moveToRow(int row);
    // The value of a column (in the field order) of a row.
    QVariant valueAt(int row, int column) const;

signals:
    void afterClose();
    // The rows are about to change as a whole (closing, refreshing, inserting, deleting): a
    // value still being typed is to be set now, or it is lost.
    void aboutToChangeRows();
    // The rows changed as a whole (opened, refreshed, filtered, a record added or deleted, the
    // field order changed).
    void rowsReset();
    // Another row became current.
    void currentMoved();
    // A value of the current record changed.
    void currentEdited();

private:
    int fieldIndex(const QString& name) const;
    QString quotedTable() const;
    QString quotedField(int index) const;
    void scan(const QString& sql, const std::function<void(const ScanRow&)>& row) const;
    // The engine's side: connecting, telling changes by other programs.
    void connectTo(const QString& folder);
    AppError failed(const QSqlError& error) const;
    StorageEngine::Failed failedText() const;
    // A connection to the server that was lost is opened again before the next change.
    void reconnectIfLost();
    // A change of this program's own, told apart from other programs' changes: begun inside the
    // change's transaction before its first statement, ended after its last one, and asked after
    // the commit whether no other program wrote since the records were read.
    void beginOwnWrite();
    void endOwnWrite();
    bool wroteAlone();
    // Reads the row ids again; the searched columns are dropped unless `keepColumns` and they
    // still match the records in number.
    void reloadRowIds(bool keepColumns = false);
    int positionOf(std::optional<qint64> rowId) const;
    void rebuildView();
    void loadCurrent();
    QList<QVariant> fetchRecord(qint64 rowId) const;
    const FoldedColumn& foldedColumn(int index);
    void saveBeforeMove();
    void moveToPosition(int position);
    void placeCurrentAfterChange(int preferredRow);
    // Rebuilds the view after a change of records or filter and tells the grid.
    void showNewView(int preferredRow);
    void checkWritable() const;
    void postEdit();
    void postInsert();
    void setValue(int index, const QVariant& value);
    qint64 makeRoomAt(int position);
    qint64 dataVersion() const;
    void resetAll();

    // A statement prepared on the connection once and run again and again.
    QSqlQuery& preparedQuery(QSqlQuery& kept, const QString& sql) const;

    QSqlDatabase db_;
    mutable QSqlQuery fetchQuery_;
    mutable QSqlQuery versionQuery_;
    std::unique_ptr<StorageEngine> engine_;  // chosen as the register is opened
    QString selectList_;  // every field, quoted, in the table's order
    QString connection_;
    QString fileName_;
    QString tableName_;
    State state_ = State::Inactive;
    QList<RegisterField> fields_;
    QList<int> order_;

    QList<qint64> rowIds_;  // every record's row id, in the table's order
    QList<int> view_;       // positions in rowIds_ of the records the filter lets through
    int currentPosition_ = -1;
    int lastPosition_ = -1;  // the current record before a filter let nothing through
    int insertRow_ = -1;     // the row of a new record not yet saved
    QList<QVariant> current_;
    bool modified_ = false;
    QList<int> changed_;  // the fields set since editing began, in the order set
    qint64 dataVersion_ = 0;
    qint64 versionBefore_ = 0;  // the server's count of changes as an own change began
    qint64 versionAfter_ = 0;   // and as it ended
    int ownStatements_ = 0;     // the statements the own change ran on the table

    bool filtered_ = false;
    int filterField_ = -1;
    Condition filterCondition_ = Condition::Equal;
    FoldedColumn::Probe filter_{QString()};  // the folded filter text

    QHash<int, FoldedColumn> folded_;  // field index -> folded text forms by position
    mutable QHash<qint64, QList<QVariant>> records_;
};
