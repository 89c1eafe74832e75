#include "core/platform/BoundedRead.h"

#include "core/platform/AppError.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace {

AppError unreadable(const QString& shownPath, const QString& why) {
    return AppError(
        QStringLiteral("Файлът \"%1\" не може да бъде прочетен: %2").arg(shownPath, why));
}

AppError notRegular(const QString& shownPath) {
    return unreadable(shownPath, QStringLiteral("не е обикновен файл"));
}

}  // namespace

void openRegularFile(QFile& file, const QString& shownPath) {
#ifdef Q_OS_UNIX
    // Opened without waiting, so that a FIFO cannot hold the opening up, and looked at through
    // the very descriptor that is read: nothing can be put in its place between the two.
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw unreadable(shownPath, qt_error_string(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw notRegular(shownPath);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw unreadable(shownPath, file.errorString());
    }
#else
    if (!QFileInfo(file.fileName()).isFile())
        throw notRegular(shownPath);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(shownPath, file.errorString());
#endif
}

QByteArray readSmallFile(QFile& file, const QString& shownPath, qint64 limit) {
    // One byte past the limit tells a file of the limit's size from a larger one; a device
    // or pipe with no size is read only that far too.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw unreadable(shownPath, file.errorString());
    if (bytes.size() > limit)
        throw AppError(QStringLiteral("Файлът \"%1\" е по-голям от %2 KB и не може да бъде "
                                      "прочетен: такъв файл има само няколко реда.")
                           .arg(shownPath)
                           .arg(limit / 1024));
    return bytes;
}
