#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same folder,
// renamed over the old file only when complete, so a failure (a full disk, a missing folder)
// leaves the old file whole. Throws AppError naming the file and the reason.
void replaceFile(const QString& path, const QByteArray& bytes);
// The same, the new file getting `permissions` (an installed program stays executable).
void replaceFile(const QString& path, const QByteArray& bytes,
                 QFileDevice::Permissions permissions);
