#pragma once

#include <QString>
#include <QStringList>

// Puts the medium's register files into the start folder's "DB" folder (creating it) when they
// are not there yet. A file already there is never replaced: it holds the user's records. A
// start folder whose "server.txt" names a server gets none: its registers are on the server.
// Returns the names of the files copied. Throws AppError when the folder cannot be made or a
// file cannot be copied.
QStringList seedRegisters(const QString& startDirectory, const QString& mediumDbFolder);

// Makes the user's data folder (core/platform/StartFolder.h) the current folder, creating it and
// seeding its registers from `seedFolder` as above. Returns the folder. This is how the desktop
// menu and the start script start the program, so both use the same folder. Throws AppError.
QString enterUserDataFolder(const QString& seedFolder);
