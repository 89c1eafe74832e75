#pragma once

#include <QString>
#include <QStringList>

// Puts the medium's register files into the start folder's "DB" folder (creating it) when they
// are not there yet. A file already there is never replaced: it holds the user's records.
// Returns the names of the files copied. Throws AppError when the folder cannot be made or a
// file cannot be copied.
QStringList seedRegisters(const QString& startDirectory, const QString& mediumDbFolder);
