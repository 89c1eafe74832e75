#pragma once

#include <QString>

// Every check the record of issued documents makes of itself, run on the record in
// `registerFolder` before a copy of it is trusted (a restored backup): the file is a record of
// this program's format, SQLite finds it whole, and each document has its text. Throws AppError
// naming what is wrong. Checks the record grows go here, so that a restore makes them too.
void checkRecordFile(const QString& registerFolder);
