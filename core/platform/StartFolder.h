#pragma once

#include <QString>

// The user's data folder: the start folder of a run begun from the desktop menu or the start
// script, and the folder whose "DB" sub-folder receives the pictures of printed pages. It is
// $QUILLMAR_START when set (made absolute against the current folder), otherwise the
// installation folder. Every caller takes the folder from here, so the two never part.
QString userDataFolder();

// Creates `folder` with every missing folder above it, each new one its owner's alone (0700):
// a data folder holds a firm's business. Folders that exist keep their modes. False when it
// cannot be made.
bool makeOwnFolder(const QString& folder);

// The "DB" folder of `dataFolder`, where printed pages are stored; created when missing, so a
// print into a new data folder does not fail. Throws AppError when it cannot be made.
QString pictureFolder(const QString& dataFolder);

// The folder of the empty registers that come with the program, found from the folder of the
// program's executable: the shared data folder of an installed program, otherwise the register
// folder of the build tree. When neither exists, the installed one, so that a message names it.
QString seedFolder(const QString& programFolder);
