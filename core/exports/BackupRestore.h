#pragma once

#include "core/exports/Backup.h"

#include <QString>

// Restoring a backup never makes things worse: the archive is unpacked beside the current files
// and checked first, and a refused archive changes nothing. Then a journal of the moves is
// written, every current file is moved aside into a dated folder in the Backups folder (from
// which a restore can itself be undone) and the archive's files are moved into their places.
// Each step is a rename; one cut short by a crash is completed from the journal the next time
// the program or quillmar-export starts on the folder, so the folder ends with the old set or
// the new one, whole.
struct RestoredBackup {
    BackupManifest manifest;
    QString movedAside;  // the folder that holds the files the restore replaced
};

// Restores `archive` into `folders`. Throws AppError naming what is wrong with the archive
// (nothing changed) or which move failed (the journal completes it at the next start).
RestoredBackup restoreBackup(const QString& archive, const BackupFolders& folders);

// Completes a restore of `folders` that a crash cut short, and removes what an unfinished
// unpacking left. Returns whether a restore was completed. Throws AppError when a move fails.
bool finishInterruptedRestore(const BackupFolders& folders);
