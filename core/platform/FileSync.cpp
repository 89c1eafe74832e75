/*
 * Pushes file data and folder entries to disk through fsync, or through _commit on Windows, where
 * folders are skipped but still reported. tree() syncs each file as it is met and the folders
 * afterwards, in the reverse of the order they were met, with the root last. Every completed sync
 * is passed to an optional observer.
 */
#include "core/platform/FileSync.h"

#include "core/platform/AppError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace FileSync {

namespace {

// A function-local static, so it is built on first use whatever the order in which static objects
// are initialised.
std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> seen;
    return seen;
}

void synced(const QString& path) {
    if (observer())
        observer()(path);
}

AppError failed(const QString& path, const QString& reason) {
    return AppError(QStringLiteral("\"%1\" не може да бъде записан на диска (%2)")
                        .arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

void file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw failed(path, f.errorString());
#ifdef Q_OS_WIN
    const bool ok = _commit(f.handle()) == 0;
#else
    const bool ok = ::fsync(f.handle()) == 0;
#endif
    if (!ok)
        throw failed(path, QString::fromLocal8Bit(strerror(errno)));
    synced(path);
}

void folder(const QString& path) {
#ifndef Q_OS_WIN
    // O_DIRECTORY makes the open fail on a path that is not a folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw failed(path, QString::fromLocal8Bit(strerror(errno)));
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok)
        throw failed(path, QString::fromLocal8Bit(strerror(errno)));
#endif
    synced(path);
}

void tree(const QString& path) {
    QStringList folders;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // Folders are put at the front, so the list ends up reversed: a folder met inside another
        // comes before it.
        if (it.fileInfo().isDir())
            folders.prepend(entry);
        else
            file(entry);
    }
    for (const QString& f : folders)
        folder(f);
    folder(path);
}

void setObserver(std::function<void(const QString& path)> observer) {
    FileSync::observer() = std::move(observer);
}

}  // namespace FileSync
