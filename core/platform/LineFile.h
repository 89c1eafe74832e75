#pragma once

#include "core/platform/BoundedRead.h"

#include <QString>
#include <QStringList>
#include <optional>

// Text files of lines in the Windows-1251 code page, the form of the settings file and the
// install list. Text inside the program is always QString; the code page lives here only.
namespace LineFile {

// The lines of the file; nothing when the file does not exist. A line ends at CR, LF or CR LF;
// a last line without an end is a line too. Throws AppError when the file cannot be read or
// is larger than `limit` bytes.
std::optional<QStringList> read(const QString& path, qint64 limit = kSmallFileLimit);

// Replaces the file with `lines`, each followed by CR LF. The text goes to a temporary file in
// the same folder first, renamed over the old file only when complete, so a failure leaves the
// old file whole. Throws AppError with the reason when the file cannot be written.
void write(const QString& path, const QStringList& lines);

// The conversions at the file boundary.
QStringList decode(const QByteArray& bytes);
QByteArray encode(const QStringList& lines);

}  // namespace LineFile
