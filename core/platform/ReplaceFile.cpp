#include "core/platform/ReplaceFile.h"

#include "core/platform/AppError.h"

#include <QSaveFile>
#include <optional>

namespace {

void write(const QString& path, const QByteArray& bytes,
           std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen here: a buffered write reports success and the
    // shortfall can slip through to the rename.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        (permissions && !file.setPermissions(*permissions)) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw AppError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                           .arg(path, file.errorString()));
}

}  // namespace

void replaceFile(const QString& path, const QByteArray& bytes) {
    write(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void replaceExportedFile(const QString& path, const QByteArray& bytes) {
    write(path, bytes, std::nullopt);
}

void replaceFile(const QString& path, const QByteArray& bytes,
                 QFileDevice::Permissions permissions) {
    write(path, bytes, permissions);
}
