#include "core/platform/BoundedRead.h"

#include "core/platform/AppError.h"

#include <QFile>

QByteArray readSmallFile(QFile& file, const QString& shownPath, qint64 limit) {
    // One byte past the limit tells a file of the limit's size from a larger one; a device
    // or pipe with no size is read only that far too.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде прочетен: %2")
                           .arg(shownPath, file.errorString()));
    if (bytes.size() > limit)
        throw AppError(QStringLiteral("Файлът \"%1\" е по-голям от %2 KB и не може да бъде "
                                      "прочетен: такъв файл има само няколко реда.")
                           .arg(shownPath)
                           .arg(limit / 1024));
    return bytes;
}
