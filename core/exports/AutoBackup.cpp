/*
 * Takes the program's daily automatic backup into the Backups folder, then copies it to an
 * optional second place and checks it there. run writes the retention file with defaults when it
 * is absent and reads it. It stops when automatic backup is off or today's archive already exists;
 * otherwise it calls makeBackup, and a Postponed thrown by progress becomes outcome.postponed.
 * After a written backup, removeExpired prunes the program's own dated archives in each place.
 * Failures at the second place become the notice instead of an exception. secondPlace and
 * setSecondPlace read and write the one-line file that names that place.
 */
#include "core/exports/AutoBackup.h"

#include "core/exports/BackupCheck.h"
#include "core/exports/BackupRetention.h"
#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace AutoBackup {

const QString kSecondPlaceFile = QStringLiteral("second-place.txt");

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Removes the program's own backups in `folder` that the retention does not keep on `today`.
void removeExpired(const BackupFolders& folders, const QString& folder,
                   const BackupRetention& retention, const QDate& today) {
    const QDir dir(folder);
    QMap<QString, QDate> own;
    // Only names that ownBackupDate accepts are candidates, so files a person put here stay; the
    // retention decides by date, so every file whose date is kept stays.
    for (const QString& name : dir.entryList({QStringLiteral("*.zip")}, QDir::Files))
        if (const std::optional<QDate> date = ownBackupDate(folders, name))
            own.insert(name, *date);
    const QSet<QDate> kept = retention.kept(own.values(), today);
    for (const auto& [name, date] : own.asKeyValueRange())
        if (!kept.contains(date))
            QFile::remove(dir.filePath(name));
}

// Copies `archive` into `folder` whole or not at all, synced to its disk.
QString copyInto(const QString& archive, const QString& folder) {
    // The copy keeps the archive's file name, so ownBackupDate recognises it in the second place
    // and removeExpired prunes it there too.
    const QString target = QDir(folder).filePath(QFileInfo(archive).fileName());
    QFile in(archive);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("копието \"%1\" не може да бъде записано (%2)")
                           .arg(shown(target), out.errorString()));
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (!in.atEnd()) {
        // Reads 1 << 20 = 1,048,576 bytes at a time; an empty read before the end or a short write
        // throws before commit, so the target is left untouched.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            throw AppError(QStringLiteral("копието \"%1\" не може да бъде записано (%2)")
                               .arg(shown(target), out.errorString()));
    }
    // commit replaces the target only now; until then any file already at that path is kept.
    if (!out.commit())
        throw AppError(QStringLiteral("копието \"%1\" не може да бъде записано (%2)")
                           .arg(shown(target), out.errorString()));
    return target;
}

}  // namespace

QString secondPlace(const BackupFolders& folders) {
    QFile file(QDir(folders.backups()).filePath(kSecondPlaceFile));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first line counts, trimmed, so the newline that setSecondPlace writes is ignored.
    return QString::fromUtf8(file.readAll()).section(u'\n', 0, 0).trimmed();
}

void setSecondPlace(const BackupFolders& folders, const QString& folder) {
    QDir().mkpath(folders.backups());
    const QString path = QDir(folders.backups()).filePath(kSecondPlaceFile);
    // A blank folder removes the file, which secondPlace then reads as no second place.
    if (folder.trimmed().isEmpty())
        QFile::remove(path);
    else
        replaceFile(path, QDir::cleanPath(folder.trimmed()).toUtf8() + '\n');
}

std::optional<QDate> ownBackupDate(const BackupFolders& folders, const QString& fileName) {
    const QString suffix = u' ' + backupFirmName(folders) + QStringLiteral(".zip");
    // For the firm "Фирма ООД" the suffix " Фирма ООД.zip" has 14 characters, so the name must be
    // 24 long and start with a 10-character ISO date, as in "2026-12-14 Фирма ООД.zip"; a note in
    // place of the date changes the length or fails to parse.
    if (fileName.size() != 10 + suffix.size() || !fileName.endsWith(suffix))
        return std::nullopt;
    const QDate date = QDate::fromString(fileName.left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

Outcome run(const BackupFolders& folders, const QDate& today, const BackupProgress& progress) {
    Outcome outcome;
    const QDir backups(folders.backups());
    if (!QDir().mkpath(backups.path()))
        throw AppError(
            QStringLiteral("Папката \"%1\" не може да бъде създадена").arg(shown(backups.path())));
    // Written only when absent, so a person's edits to the retention survive.
    if (!QFile::exists(backups.filePath(BackupRetention::kFileName)))
        replaceFile(backups.filePath(BackupRetention::kFileName), BackupRetention().text());
    const BackupRetention retention = BackupRetention::read(backups.path());
    if (retention.automaticBackupOff())
        return outcome;
    const QString path = backups.filePath(
        QStringLiteral("%1 %2.zip").arg(today.toString(Qt::ISODate), backupFirmName(folders)));
    // At most one a day: an archive with today's name, whoever placed it, ends the run with
    // nothing done.
    if (QFile::exists(path))
        return outcome;
    try {
        makeBackup(folders, path, progress);
    } catch (const Postponed&) {
        outcome.postponed = true;
        return outcome;
    }
    outcome.archive = path;
    // Pruning runs only after a successful backup, with today's archive among the candidates.
    removeExpired(folders, backups.path(), retention, today);

    const QString second = secondPlace(folders);
    if (second.isEmpty())
        return outcome;
    // A missing place is never made: an unplugged disk's mount point is a folder of this
    // disk, and a copy there would fail with it.
    if (!QFileInfo(second).isDir()) {
        outcome.notice = QStringLiteral(
                             "Второто място за резервните копия \"%1\" липсва (дискът "
                             "не е ли включен?). Днешното копие е само в \"%2\".")
                             .arg(shown(second), shown(backups.path()));
        return outcome;
    }
    try {
        const QString copy = copyInto(path, second);
        try {
            // A copy that fails the check is removed so that no bad archive stays there; the
            // rethrow reaches the outer handler.
            checkBackup(copy);
        } catch (const AppError&) {
            QFile::remove(copy);
            throw;
        }
        outcome.secondCopy = copy;
        removeExpired(folders, second, retention, today);
    } catch (const AppError& e) {
        outcome.notice = QStringLiteral(
                             "Копието на второто място \"%1\" не беше направено: %2\n"
                             "Днешното копие е само в \"%3\".")
                             .arg(shown(second), e.message(), shown(backups.path()));
    }
    return outcome;
}

}  // namespace AutoBackup
