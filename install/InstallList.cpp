#include "install/InstallList.h"

#include "platform/AppError.h"
#include "platform/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace InstallList {

namespace {

// The list writes "\" between the parts of a path; "/" separates them as well, on Windows
// because the file system says so and elsewhere because the file system would.
QStringList partsOf(const QString& path) {
    QString unified = path;
    unified.replace(u'\\', u'/');
    return unified.split(u'/');
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Whether `path` lies inside `folder` once symbolic links are resolved, so that a link inside
// the installation folder cannot carry a copy out of it. Both must exist.
bool inside(const QString& path, const QString& canonicalFolder) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() &&
           (canonical == canonicalFolder || canonical.startsWith(canonicalFolder + u'/'));
}

// Copies `source` to a temporary file beside `target` and then moves it to `target`: replacing
// whatever is there when `replace`, failing when something is there otherwise. A copy that
// fails half-way never shows under the target's name.
bool copyFile(const QString& source, const QString& target, bool replace) {
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.install-XXXXXX"));
    if (!out.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    if (!out.flush() || !out.setPermissions(in.permissions()))
        return false;
    out.close();
    if (replace) {
        std::error_code error;
        std::filesystem::rename(fsPath(out.fileName()), fsPath(target), error);
        if (error)
            return false;
        out.setAutoRemove(false);
        return true;
    }
    if (!QFile::rename(out.fileName(), target))
        return false;
    out.setAutoRemove(false);
    return true;
}

void installLine(const QString& line, const QDir& medium, const QString& folder,
                 const QString& canonicalFolder) {
    const std::optional<QString> relative = targetOf(line);
    if (!relative)
        return;
    const QString target = QDir::cleanPath(folder + u'/' + *relative);
    const QFileInfo targetInfo(target);
    if (!inside(targetInfo.absolutePath(), canonicalFolder))
        return;
    switch (kindOf(line)) {
        case Kind::Folder:
            QDir().mkdir(target);
            return;
        case Kind::KeptFile:
            if (targetInfo.exists() || targetInfo.isSymLink())
                return;
            copyFile(medium.filePath(partsOf(line).join(u'/')), target, false);
            return;
        case Kind::ReplacedFile:
            copyFile(medium.filePath(partsOf(line).join(u'/')), target, true);
            return;
    }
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
    const std::optional<QStringList> lines =
        QFileInfo(path).isDir() ? std::optional<QStringList>() : LineFile::read(path);
    if (!lines)
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде отворен: няма такъв файл.")
                           .arg(QDir::toNativeSeparators(path)));
    return *lines;
}

void install(const QStringList& lines, const QString& mediumFolder, const QString& installFolder) {
    const QString folder = QDir(installFolder).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена.")
                           .arg(QDir::toNativeSeparators(folder)));
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QDir medium(mediumFolder);
    for (const QString& line : lines)
        installLine(line, medium, folder, canonicalFolder);
}

}  // namespace InstallList
