#include "core/registers/SeedRegisters.h"

#include "core/platform/AppError.h"
#include "core/platform/StartFolder.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList seedRegisters(const QString& startDirectory, const QString& mediumDbFolder) {
    const QDir start(startDirectory);
    const QString dataFolder = start.filePath(QStringLiteral("DB"));
    if (!makeOwnFolder(dataFolder))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена")
                           .arg(QDir::toNativeSeparators(dataFolder)));
    // A desk on a server never uses register files of its own, so it gets none; "DB" still
    // keeps its printed pages.
    if (ServerSetting::forStartFolder(startDirectory))
        return {};
    QStringList copied;
    for (const Registers::Info& r : Registers::all()) {
        const QString target = QDir(dataFolder).filePath(r.fileName);
        if (QFileInfo::exists(target))
            continue;
        const QString source = QDir(mediumDbFolder).filePath(r.fileName);
        QFile file(source);
        // QFile::copy never replaces an existing file, so a file that appeared meanwhile stays.
        if (!file.copy(target)) {
            if (QFileInfo::exists(target))
                continue;
            throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде копиран в \"%2\": %3")
                               .arg(QDir::toNativeSeparators(source),
                                    QDir::toNativeSeparators(dataFolder), file.errorString()));
        }
        // The medium may be read-only, or readable by all; the copy is its owner's, writable.
        QFile::setPermissions(target, QFile::WriteOwner | QFile::ReadOwner);
        copied << r.fileName;
    }
    return copied;
}

QString enterUserDataFolder(const QString& seedFolder) {
    const QString folder = userDataFolder();
    seedRegisters(folder, seedFolder);
    if (!QDir::setCurrent(folder))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде отворена")
                           .arg(QDir::toNativeSeparators(folder)));
    return folder;
}
