#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same folder,
// renamed over the old file only when complete, so a failure (a full disk, a missing folder)
// leaves the old file whole. Throws AppError naming the file and the reason. The program's own
// files hold a firm's business: the new file is its owner's alone (0600).
void replaceFile(const QString& path, const QByteArray& bytes);
// The same for a file the person exports to a folder of their choice: a new file gets the
// modes the person's umask gives, a replaced one keeps its own.
void replaceExportedFile(const QString& path, const QByteArray& bytes);
// The same, the new file getting `permissions` (an installed program stays executable).
void replaceFile(const QString& path, const QByteArray& bytes,
                 QFileDevice::Permissions permissions);
