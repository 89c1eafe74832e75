#pragma once

#include "core/exports/Backup.h"

#include <QDate>
#include <QString>
#include <optional>

// The backup the program takes by itself when it closes: at most one a day, into the start
// folder's "Backups" folder, keeping the newest ones. How many it keeps is the number in
// "Backups/keep.txt" (14 when the file is missing or unreadable; 0 turns the automatic backup
// off); the file is written with the default the first time, so that a person finds it.
namespace AutoBackup {

constexpr int kDefaultKeep = 14;
extern const QString kKeepFile;  // "keep.txt"

int keptCount(const BackupFolders& folders);

// Takes today's backup unless there is one already, then removes the oldest automatic backups
// beyond the kept count. Returns the archive written, or nothing when none was due. Throws
// AppError when the backup cannot be written; the files are then as they were.
std::optional<QString> run(const BackupFolders& folders, const QDate& today);

}  // namespace AutoBackup
