#pragma once

#include "core/exports/BackupManifest.h"

#include <QString>

// Unpacks the backup `archive` into the empty folder `folder` and checks it there before
// anything trusts it: the manifest is this program's and not of a later version, every member
// is listed with its SHA-256 and nothing else is there, SQLite finds every register and the
// record whole, the record passes its own checks and holds what the manifest says. Throws
// AppError naming what is wrong; the folder then holds whatever was unpacked.
BackupManifest unpackCheckedBackup(const QString& archive, const QString& folder);

// The same in a temporary folder of its own, removed afterwards.
BackupManifest checkBackup(const QString& archive);
