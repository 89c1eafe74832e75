#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture files a logo is loaded from, and the logo's stored form.
namespace LogoFile {

// The file's picture as a bitmap file's bytes, ready for the logo field. Icons and metafiles are
// not bitmaps: they give no bytes, and the logo is left empty. Throws AppError when the file
// cannot be read as a picture.
QByteArray bitmapFromFile(const QString& path);

// The picture of a stored logo (from a register, the server or the record). A logo is kept as
// a bitmap file, so only the bitmap reader sees its bytes: whatever else they might be, no other
// image decoder gets them. A null image when they are no bitmap.
QImage storedLogo(const QByteArray& bitmap);

}  // namespace LogoFile
