#pragma once

#include "core/exports/Backup.h"
#include "core/exports/RestorePreview.h"
#include "core/platform/AppError.h"

#include <QString>
#include <functional>

// Restoring a backup never makes things worse: the archive is unpacked beside the current files
// and checked first, and a refused archive changes nothing. The person then reads what the
// archive holds and which numbers it would issue a second time, and confirms. The unpacked
// files are synced to the disk, a journal of the moves is
// written, every current file is moved aside into a dated folder in the Backups folder (from
// which a restore can itself be undone) and the archive's files are moved into their places.
// Each step is a rename; one cut short by a crash is completed from the journal the next time
// the program or quillmar-export starts on the folder, so the folder ends with the old set or
// the new one, whole.
struct RestoredBackup {
    BackupManifest manifest;
    QString movedAside;  // the folder that holds the files the restore replaced
};

// Asked once the archive has passed its checks, before anything is moved; true to go on.
using RestoreConfirmation = std::function<bool(const RestorePreview&)>;

// Asked before an archive whose "server.txt" names a server other than the folder's own is
// restored, with the server's name and a question naming it: restoring it moves the desk onto
// that server. Answers whether to go on.
using ServerQuestion = std::function<bool(const QString& server, const QString& question)>;

// The person did not confirm the restore; nothing was changed.
class RestoreDeclined : public AppError {
public:
    using AppError::AppError;
};

// Restores `archive` into `folders`. Throws AppError naming what is wrong with the archive
// (nothing changed) or which move failed (the journal completes it at the next start), and
// RestoreDeclined when `confirm` says no or the move onto another server is not accepted (no
// `acceptServer` accepts none). Without `confirm`, a restore that would issue numbers a second
// time is declined, naming them, and any other goes on.
RestoredBackup restoreBackup(const QString& archive, const BackupFolders& folders,
                             const RestoreConfirmation& confirm = {},
                             const ServerQuestion& acceptServer = {});

// Completes a restore of `folders` that a crash cut short, and removes what an unfinished
// unpacking left. Returns whether a restore was completed. Throws AppError when a move fails.
bool finishInterruptedRestore(const BackupFolders& folders);
