#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The captured page as it is stored: its colour depth, the 256-colour halftone palette of the
// 8-bit form, and the BMP file.
namespace PageImage {

enum class Depth { Bits8, Bits24, Bits32 };

// The colour depth a choice text names; any text but the 24- and 32-bit ones means 8 bits.
Depth depthFromText(const QString& text);
QStringList depthTexts();

// The 6×6×6 colour cube followed by 40 greys between black and white.
const QList<QRgb>& halftonePalette();

// The capture converted once to `depth`: an 8-bit indexed image on the halftone palette, or a
// true-colour image of 24 or 32 bits per pixel.
QImage convert(const QImage& capture, Depth depth);

// The BMP file's bytes for an image made by convert(): 8 bits with its 256-entry palette,
// 24 bits, or 32 bits per pixel, rows bottom-up as BMP readers expect.
QByteArray bmpBytes(const QImage& image);

// Writes the BMP file, replacing a file of that name only once the new one is complete.
// Throws AppError naming the path and the reason.
void writeBmp(const QImage& image, const QString& path);

}  // namespace PageImage
