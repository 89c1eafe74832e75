#include "platform/ReplaceFile.h"

#include "platform/AppError.h"

#include <QSaveFile>

void replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen here: a buffered write reports success and the
    // shortfall can slip through to the rename.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                           .arg(path, file.errorString()));
}
