#pragma once

#include "core/exports/Backup.h"

#include <QDate>
#include <QString>
#include <optional>

// The backup the program takes by itself when it closes: at most one a day, into the start
// folder's "Backups" folder, kept as BackupRetention says ("Backups/keep.txt", written with the
// defaults the first time, so that a person finds it). Each one is also copied to the second
// place the person chose (a USB disk, a network folder; "Backups/second-place.txt" names it)
// and checked there, so that a failed disk does not take the copies with it.
//
// Only the program's own backups are ever removed: those named by the date and the firm as it
// names them ("2026-12-14 Фирма ООД.zip"). Any other file there (a person's own copy, "2025-01-01
// преди годишното приключване.zip") stays.
namespace AutoBackup {

extern const QString kSecondPlaceFile;  // "second-place.txt"

// Thrown by a progress callback to stop the backup; nothing is written, and the backup is
// taken at the next close.
struct Postponed {};

struct Outcome {
    // The backup written; nothing when none was due or it was postponed.
    std::optional<QString> archive;
    // Its checked copy in the second place.
    std::optional<QString> secondCopy;
    bool postponed = false;
    // What the person is told once, after the backup: the second place missing, or its copy
    // refused. Empty when all went well.
    QString notice;
};

// The second place the person chose; empty when none.
QString secondPlace(const BackupFolders& folders);
// Chooses `folder` as the second place; an empty one gives it up.
void setSecondPlace(const BackupFolders& folders, const QString& folder);

// Whether `fileName` (in the Backups folder or the second place) is one of the program's own
// automatic backups, and its date when it is.
std::optional<QDate> ownBackupDate(const BackupFolders& folders, const QString& fileName);

// Takes today's backup unless there is one already, copies it to the second place, then
// removes the program's own backups that the retention no longer keeps, in both places.
// `progress` may throw Postponed. Throws AppError when the backup cannot be written; the files
// are then as they were.
Outcome run(const BackupFolders& folders, const QDate& today, const BackupProgress& progress = {});

}  // namespace AutoBackup
