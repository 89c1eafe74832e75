#pragma once

#include "core/exports/Backup.h"

#include <QList>
#include <QString>

// What a person reads before a restore replaces the current set, once the archive has passed
// its checks: the archive's firm, date, documents and last numbers, and the numbers that would
// be issued a second time because the archive's counters are behind the current ones (those of
// the start folder's files, or of the server when the registers are there).
struct RestorePreview {
    // The last number of one own firm in one series: the firm's counter or the record's last
    // number, whichever is higher.
    struct LastNumber {
        int firm = 0;  // the own firm's record number
        QString firmName;
        QString series;  // "invoice", "proforma"
        qint64 number = 0;
        qint64 documents = 0;  // in the record
    };
    // A series whose counter the restore would step back: the numbers after `archived` up to
    // `current` would be issued again.
    struct StepBack {
        LastNumber archived;
        qint64 current = 0;
    };

    QString archive;
    BackupManifest manifest;
    QList<LastNumber> archived;
    QList<StepBack> stepsBack;
    // Why the current numbers could not be read (a damaged current set); empty when they were.
    QString currentUnread;

    // Compares the archive `archive`, checked and unpacked into `staging` with its manifest
    // `manifest`, with the current set of `folders`.
    static RestorePreview of(const QString& archive, const BackupManifest& manifest,
                             const QString& staging, const BackupFolders& folders);

    // Whether numbers would be issued again, or it could not be told.
    bool issuesNumbersAgain() const { return !stepsBack.isEmpty() || !currentUnread.isEmpty(); }
    // The archive and, when it is behind, the numbers issued again, as the person reads it.
    QString text() const;
};
