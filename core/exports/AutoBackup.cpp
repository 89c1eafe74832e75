#include "core/exports/AutoBackup.h"

#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"

#include <QDir>
#include <QFile>

namespace AutoBackup {

const QString kKeepFile = QStringLiteral("keep.txt");

namespace {

// The automatic backups carry the date first, so that their names sort by age whatever the
// firm's name: "2026-12-14 Фирма ООД.zip".
const QString kPattern = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] *.zip");

}  // namespace

int keptCount(const BackupFolders& folders) {
    QFile file(QDir(folders.backups()).filePath(kKeepFile));
    if (!file.open(QIODevice::ReadOnly))
        return kDefaultKeep;
    bool ok = false;
    const int keep = QString::fromUtf8(file.readAll()).trimmed().toInt(&ok);
    return ok && keep >= 0 ? keep : kDefaultKeep;
}

std::optional<QString> run(const BackupFolders& folders, const QDate& today) {
    const int keep = keptCount(folders);
    if (keep == 0)
        return std::nullopt;
    const QDir backups(folders.backups());
    if (!QDir().mkpath(backups.path()))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена")
                           .arg(QDir::toNativeSeparators(backups.path())));
    if (!QFile::exists(backups.filePath(kKeepFile)))
        replaceFile(backups.filePath(kKeepFile), QByteArray::number(kDefaultKeep) + '\n');
    const QString date = today.toString(Qt::ISODate);
    if (!backups.entryList({date + QStringLiteral(" *.zip")}, QDir::Files).isEmpty())
        return std::nullopt;
    const QString path =
        backups.filePath(QStringLiteral("%1 %2.zip").arg(date, backupFirmName(folders)));
    makeBackup(folders, path);
    const QStringList all = backups.entryList({kPattern}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& old : all.mid(keep))
        QFile::remove(backups.filePath(old));
    return path;
}

}  // namespace AutoBackup
