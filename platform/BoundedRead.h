#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The largest settings file or list the program reads: such a file is a few lines, and a
// larger one is not what it claims to be (nor a reason to fill the memory).
inline constexpr qint64 kSmallFileLimit = 1024 * 1024;

// The whole content of `file` (open for reading) when it is at most kSmallFileLimit bytes;
// reads no more than that. Throws AppError naming `shownPath` when the file is larger or
// cannot be read.
QByteArray readSmallFile(QFile& file, const QString& shownPath);
