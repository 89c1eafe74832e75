#pragma once

#include <QString>
#include <QStringList>

// What an SQLite file holds beside its rows: its tables with their columns, its indexes,
// triggers and views. Two files made by the same statements read the same, whatever order
// their columns were added in; a trigger, a view or a column another tool added shows.
class SqliteSchema {
public:
    // The schema of the SQLite file `path`, read without changing the file. The engine's own
    // statistics tables ("sqlite_stat1", ...) steer its plans only and are left out. Throws
    // AppError naming the file when it cannot be read.
    static SqliteSchema read(const QString& path);

    // One line for each object, sorted: "table T (column type notnull default pk, ...)",
    // "index I on T: CREATE INDEX ...", "trigger ...", "view ...".
    const QStringList& lines() const { return lines_; }
    // The objects by kind and name: "table Firm", "trigger x".
    QStringList objects() const;
    // The lines this schema holds that `expected` does not ("+ ...") and those it lacks
    // ("- ..."); empty when the two are the same.
    QStringList differences(const SqliteSchema& expected) const;

private:
    QStringList lines_;
    QStringList objects_;
};
