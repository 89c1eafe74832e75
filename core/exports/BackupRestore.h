#pragma once

#include "core/exports/Backup.h"

#include <QString>
#include <functional>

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

// Asked before an archive whose "server.txt" names a server other than the folder's own is
// restored, with the server's name and a question naming it: restoring it moves the desk onto
// that server. Answers whether to go on.
using ServerQuestion = std::function<bool(const QString& server, const QString& question)>;

// Restores `archive` into `folders`. Throws AppError naming what is wrong with the archive
// (nothing changed), that the move onto another server was not accepted (nothing changed; no
// `acceptServer` accepts none), or which move failed (the journal completes it at the next
// start).
RestoredBackup restoreBackup(const QString& archive, const BackupFolders& folders,
                             const ServerQuestion& acceptServer = {});

// Completes a restore of `folders` that a crash cut short, and removes what an unfinished
// unpacking left. Returns whether a restore was completed. Throws AppError when a move fails.
bool finishInterruptedRestore(const BackupFolders& folders);
