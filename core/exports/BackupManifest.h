#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The description a backup archive carries as its member "manifest.json": which program made it,
// when, what the record of issued documents held, and the SHA-256 of every other member.
struct BackupManifest {
    static const QString kMemberName;  // "manifest.json"
    // The layout of the archive this program writes; a later one is refused.
    static constexpr int kFormat = 1;

    struct Member {
        QString name;       // "DB/Firm.db", "Emem.txt", "pictures/EInvFirm1_0000000001_.bmp"
        QByteArray sha256;  // lower-case hex
        qint64 size = 0;
    };
    // What the record held for one own firm and one series of numbers.
    struct RecordCount {
        int firm = 0;
        QString series;  // "invoice", "proforma"
        qint64 documents = 0;
        qint64 lastNumber = 0;
        bool operator==(const RecordCount&) const = default;
    };

    int format = kFormat;
    QString programVersion;
    QDateTime created;
    QString firmName;
    // The registers and the record are on a server: the archive holds the desk's files only.
    bool onServer = false;
    QList<RecordCount> record;
    // The last link of the record's chain when the backup was made: kept with the archive, it
    // lets "verify --head" tell later whether the record still extends it.
    QString chainHead;
    QList<Member> members;
    // What the archive's "server.txt" names, when it holds one: filled in by the check, which
    // reads it and connects to nothing; not part of the JSON.
    QString serverNamed;

    // Whether the program version `ours` is older than the one that made the archive, or reads
    // a format older than its own.
    bool isLaterThan(const QString& ours) const;

    QByteArray toJson() const;
    // Throws AppError when `json` is not a manifest of this program, or names its version in
    // any other form than numbers and dots ("1.4.2").
    static BackupManifest fromJson(const QByteArray& json);
};
