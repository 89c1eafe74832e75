#include "install/InstallList.h"

#include "core/platform/AppError.h"
#include "core/platform/LineFile.h"
#include "core/platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace InstallList {

namespace {

// The list writes "\" between the parts of a path; "/" separates them as well, on Windows
// because the file system says so and elsewhere because the file system would.
QStringList partsOf(const QString& path) {
    QString unified = path;
    unified.replace(u'\\', u'/');
    return unified.split(u'/');
}

// Whether `path` lies inside `folder` once symbolic links are resolved, so that a link inside
// the installation folder cannot carry a copy out of it. Both must exist.
bool inside(const QString& path, const QString& canonicalFolder) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() &&
           (canonical == canonicalFolder || canonical.startsWith(canonicalFolder + u'/'));
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kReadable =
    kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kRunnable =
    kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
// The program in the installation folder, as the desktop menu entry starts it.
const QString kProgramFile = QStringLiteral("Quillmar2007.bin");

// The mode an installed file gets from what it is, never from the medium: a FAT or NTFS medium
// shows every file as 0777, one mounted without execution none as runnable. The program's data
// folder "DB" is the user's alone; the program is runnable; the rest is data anyone may read.
QFileDevice::Permissions installedPermissions(const QString& relativeTarget) {
    const QStringList parts = partsOf(relativeTarget);
    if (parts.front() == QStringLiteral("DB"))
        return kOwnerOnly;
    return parts == QStringList{kProgramFile} ? kRunnable : kReadable;
}

// Copies `source` to `target` whole: replacing whatever is there when `replace`, leaving what
// is there otherwise. A copy that fails half-way never shows under the target's name.
bool copyFile(const QString& source, const QString& target, const QString& relativeTarget,
              bool replace) {
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    if (!replace && QFileInfo::exists(target))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    try {
        replaceFile(target, bytes, installedPermissions(relativeTarget));
    } catch (const AppError&) {
        return false;
    }
    return true;
}

// Handles one line; a refusal the person should hear of comes back as its message.
std::optional<QString> installLine(const QString& line, const QDir& medium, const QString& folder,
                                   const QString& canonicalFolder) {
    const std::optional<QString> relative = targetOf(line);
    if (!relative)
        return std::nullopt;
    const QString target = QDir::cleanPath(folder + u'/' + *relative);
    const QFileInfo targetInfo(target);
    if (!inside(targetInfo.absolutePath(), canonicalFolder))
        return std::nullopt;
    const Kind kind = kindOf(line);
    if (kind == Kind::Folder) {
        QDir().mkdir(target, kOwnerOnly | QFileDevice::ExeOwner);
        return std::nullopt;
    }
    // A save follows a link at its target wherever the link points, so a file entry never
    // writes through one, even when the link leads back inside the folder.
    if (targetInfo.isSymLink())
        return QStringLiteral("Файлът \"%1\" не е инсталиран: на мястото му има символна връзка.")
            .arg(QDir::toNativeSeparators(target));
    if (kind == Kind::KeptFile && targetInfo.exists())
        return std::nullopt;
    copyFile(medium.filePath(partsOf(line).join(u'/')), target, *relative,
             kind == Kind::ReplacedFile);
    return std::nullopt;
}

}  // namespace

Kind kindOf(const QString& line) {
    if (!line.contains(u'.'))
        return Kind::Folder;
    if (line.contains(QStringLiteral("db")) || line.contains(QStringLiteral("MB")))
        return Kind::KeptFile;
    return Kind::ReplacedFile;
}

std::optional<QString> targetOf(const QString& line) {
    const QStringList parts = partsOf(line);
    // The whole line is checked, not only the target: the source is read from the line itself.
    if (parts.size() > 1 && parts.front().isEmpty())
        return std::nullopt;
    for (const QString& part : parts)
        if (part == QStringLiteral("..") || part.contains(u':'))
            return std::nullopt;
    const qsizetype cut = line.indexOf(u'\\');
    const QString rest = cut < 0 ? line : line.mid(cut + 1);
    return partsOf(rest).join(u'/');
}

QStringList read(const QString& mediumFolder) {
    const QString path = QDir(mediumFolder).absoluteFilePath(QStringLiteral("install.txt"));
    const std::optional<QStringList> lines = QFileInfo(path).isDir()
                                                 ? std::optional<QStringList>()
                                                 : LineFile::read(path, kInstallListLimit);
    if (!lines)
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде отворен: няма такъв файл.")
                           .arg(QDir::toNativeSeparators(path)));
    return *lines;
}

QStringList install(const QStringList& lines, const QString& mediumFolder,
                    const QString& installFolder) {
    const QString folder = QDir(installFolder).absolutePath();
    // The installation folder is the user's data folder too: it and its folders are made for
    // their owner alone.
    if (!QFileInfo(folder).isDir() && QDir().mkpath(QFileInfo(folder).absolutePath()))
        QDir().mkdir(folder, kOwnerOnly | QFileDevice::ExeOwner);
    if (!QFileInfo(folder).isDir())
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена.")
                           .arg(QDir::toNativeSeparators(folder)));
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QDir medium(mediumFolder);
    QStringList refusals;
    for (const QString& line : lines)
        if (const std::optional<QString> refusal =
                installLine(line, medium, folder, canonicalFolder))
            refusals << *refusal;
    return refusals;
}

}  // namespace InstallList
