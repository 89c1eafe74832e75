#include "core/platform/StartFolder.h"

#include "core/platform/AppError.h"
#include "core/platform/InstallFolder.h"

#include <QDir>
#include <QFileInfo>

QString userDataFolder() {
    const QString chosen = qEnvironmentVariable("QUILLMAR_START");
    if (chosen.isEmpty())
        return installFolder();
    return QDir::cleanPath(QDir::current().absoluteFilePath(chosen));
}

bool makeOwnFolder(const QString& folder) {
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink() || info.isRoot() || !makeOwnFolder(info.path()))
        return false;
    // Made by another process meanwhile is as good as made here.
    return QDir().mkdir(info.filePath(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(info.filePath()).isDir();
}

QString pictureFolder(const QString& dataFolder) {
    const QString folder = QDir(dataFolder).filePath(QStringLiteral("DB"));
    if (!makeOwnFolder(folder))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена")
                           .arg(QDir::toNativeSeparators(folder)));
    return folder;
}

QString seedFolder(const QString& programFolder) {
    const QDir bin(programFolder);
    // QM_SEED_FOLDER_FROM_BIN is the installed layout's path from the commands' folder to the
    // program's shared data, so an installed tree works wherever it is unpacked.
    const QString installed =
        QDir::cleanPath(bin.filePath(QStringLiteral(QM_SEED_FOLDER_FROM_BIN)));
    // The build tree: app/<program> beside medium/db.
    const QString built = QDir::cleanPath(bin.filePath(QStringLiteral("../medium/db")));
    if (!QFileInfo(installed).isDir() && QFileInfo(built).isDir())
        return built;
    return installed;
}
