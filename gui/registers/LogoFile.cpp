/*
 * Turns a picture file into BMP bytes for storage and turns stored bytes back into an image. Files
 * ending in ico, wmf or emf give an empty result, which storedLogo reads as no logo.
 */
#include "gui/registers/LogoFile.h"

#include "core/platform/AppError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace LogoFile {

QByteArray bitmapFromFile(const QString& path) {
    // The suffix is lowered first, so "Logo.ICO" is skipped like "logo.ico".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("wmf") ||
        suffix == QLatin1String("emf"))
        return {};
    QImageReader reader(path);
    const QImage image = reader.read();
    // Failures throw AppError carrying the reader's own error text.
    if (image.isNull())
        throw AppError(QStringLiteral("Картината \"%1\" не може да бъде прочетена: %2")
                           .arg(QDir::toNativeSeparators(path), reader.errorString()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw AppError(QStringLiteral("Картината \"%1\" не може да бъде превърната в bitmap")
                           .arg(QDir::toNativeSeparators(path)));
    return bytes;
}

QImage storedLogo(const QByteArray& bitmap) {
    return bitmap.isEmpty() ? QImage() : QImage::fromData(bitmap, "BMP");
}

}  // namespace LogoFile
