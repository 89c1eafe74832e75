#pragma once

#include <QString>
#include <QStringList>

// Copies the register files and the record of issued documents found in `registerFolder` into
// `target` as one consistent snapshot, through SQLite's online backup: every file is read
// inside one read transaction that holds all of them at once, so a document issued meanwhile
// (its record and its counter in two files) is in the copies whole or not at all. Files that
// are not there are skipped. Returns the names of the files copied. Throws AppError naming the
// file that could not be read or written.
QStringList snapshotRegisters(const QString& registerFolder, const QString& target);

// The files the snapshot takes: the five registers and "documents.db".
QStringList registerFileNames();
