#pragma once

#include <QByteArray>
#include <QString>

// The picture files a logo is loaded from.
namespace LogoFile {

// The file's picture as a bitmap file's bytes, ready for the logo field. Icons and metafiles are
// not bitmaps: they give no bytes, and the logo is left empty. Throws AppError when the file
// cannot be read as a picture.
QByteArray bitmapFromFile(const QString& path);

}  // namespace LogoFile
