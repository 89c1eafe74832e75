#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The largest settings file the program reads ("Emem.txt", "server.txt"): such a file is a few
// lines, and a larger one is not what it claims to be (nor a reason to fill the memory).
inline constexpr qint64 kSmallFileLimit = 1024 * 1024;
// The largest install list: a medium's list is a few lines too, yet one of a million lines
// (some 40 MB) is still worked through.
inline constexpr qint64 kInstallListLimit = 64 * 1024 * 1024;

// Opens `file` for reading when its name is a regular file (a link to one included). A FIFO
// or a device would hold the opening or the reading up for ever, and is no settings file.
// Throws AppError naming `shownPath` otherwise, or when it cannot be opened.
void openRegularFile(QFile& file, const QString& shownPath);

// The whole content of `file` (open for reading) when it is at most `limit` bytes; reads no
// more than that. Throws AppError naming `shownPath` when the file is larger or cannot be read.
QByteArray readSmallFile(QFile& file, const QString& shownPath, qint64 limit = kSmallFileLimit);
