#pragma once

#include "core/exports/BackupManifest.h"

#include <QDate>
#include <QString>
#include <functional>

// Where a desk keeps what a backup holds.
struct BackupFolders {
    QString start;     // "Emem.txt", "server.txt" and the "DB" folder of registers and record
    QString pictures;  // the pictures and PDFs of printed pages

    QString registers() const;
    // The start folder's "Backups" folder: the automatic backups, and the files a restore
    // moved aside.
    QString backups() const;
    // Whether the registers and the record are on a server ("server.txt" names it).
    bool onServer() const;
};

// Called as the archive grows, with the bytes written so far and the bytes it will hold.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the backup of `folders` to `archivePath`, whole or not at all: a snapshot of the
// registers and the record (files only; on a server they are the server's to back up),
// "Emem.txt", "server.txt", the pictures and PDFs, and the manifest. Returns the manifest.
// Throws AppError naming what could not be read or written.
BackupManifest makeBackup(const BackupFolders& folders, const QString& archivePath,
                          const BackupProgress& progress = {});

// The first own firm's name as a file name may hold it ("Quillmar 2007" when it has none).
QString backupFirmName(const BackupFolders& folders);
// The archive's file name: the first own firm's name and the date, "Фирма ООД 2026-12-14.zip".
QString backupFileName(const BackupFolders& folders, const QDate& date);

// The version of this program, as a manifest names it.
QString backupProgramVersion();

// Whether `name` is a member a backup may hold, or one of its two folders ("DB/",
// "pictures/"); anything else marks a foreign archive.
bool isBackupMemberName(const QString& name);
