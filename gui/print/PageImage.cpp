/*
 * Turns a page capture into its stored form and writes it as a BMP file. convert() either changes
 * the capture to a 24- or 32-bit format, or maps each pixel to an index in the halftone palette
 * through a Nearest table built from that same palette. bmpBytes() then lays out the BMP headers,
 * the palette for 8-bit images, and the rows bottom-up, each row padded to four bytes.
 * halftonePalette() is the table both steps rely on: 216 cube entries first, then 40 greys.
 */
#include "gui/print/PageImage.h"

#include "core/platform/ReplaceFile.h"

#include <QtEndian>
#include <array>

namespace PageImage {
namespace {

// Six levels per channel (0, 51, …, 255) give 216 cube colours; the other 40 of the 256 palette
// slots are greys.
constexpr int kCubeSteps = 6;
constexpr int kCubeColours = kCubeSteps * kCubeSteps * kCubeSteps;
constexpr int kGreys = 256 - kCubeColours;

// Gives the palette index of a cube corner from its three steps, each 0 to 5, with blue varying
// fastest to match the loop order in halftonePalette(); steps (3,3,2) give (3*6+3)*6+2 = 128.
int cubeIndex(int r, int g, int b) {
    return (r * kCubeSteps + g) * kCubeSteps + b;
}

// The nearest palette entry: the nearest corner of the colour cube, or the nearest grey when
// that is closer, which keeps the many greys of a printed page smooth.
struct Nearest {
    std::array<uchar, 256> cubeStep;  // channel value -> nearest cube step
    std::array<uchar, 256> grey;      // channel value -> nearest grey's palette index

    Nearest() {
        const QList<QRgb>& palette = halftonePalette();
        for (int v = 0; v < 256; ++v) {
            // Rounds to the nearest step of 51: 25 gives 0, 26 gives 1, and 128 gives 153/51 = 3.
            cubeStep[v] = uchar((v + 25) / 51);
            int best = 0;
            int bestDistance = 1 << 30;
            // Scans every palette entry with equal channels, which includes the six cube greys as
            // well as the 40 greys; the strict < keeps the first of equally near entries, so a
            // cube entry wins a tie.
            for (int i = 0; i < 256; ++i) {
                const QRgb c = palette[i];
                if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                    continue;
                const int d = std::abs(qRed(c) - v);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            grey[v] = uchar(best);
        }
    }

    uchar index(QRgb c) const {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        const int cube = cubeIndex(cubeStep[r], cubeStep[g], cubeStep[b]);
        const int lo = std::min({r, g, b});
        const int hi = std::max({r, g, b});
        // Clearly coloured pixels, whose channels are more than 24 apart, take the cube corner
        // with no grey test.
        if (hi - lo > 24)
            return uchar(cube);
        // Near-grey pixels take whichever is closer by squared distance: the grey for their mean
        // or the cube corner. For (128,128,128) the cube corner is (153,153,153), 1875 away, while
        // the grey 131 is 27 away, so the grey wins.
        const int mean = (r + g + b) / 3;
        const QRgb greyColour = halftonePalette()[grey[mean]];
        const QRgb cubeColour = halftonePalette()[cube];
        auto distance = [&](QRgb p) {
            const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
            return dr * dr + dg * dg + db * db;
        };
        return distance(greyColour) < distance(cubeColour) ? grey[mean] : uchar(cube);
    }
};

// Writes into bytes the caller has already allocated; BMP fields are little-endian whatever the
// host order.
void put16(QByteArray& out, int at, quint16 v) {
    qToLittleEndian(v, out.data() + at);
}

void put32(QByteArray& out, int at, quint32 v) {
    qToLittleEndian(v, out.data() + at);
}

}  // namespace

// Only exact matches pick 24 or 32 bits; any other text, including the 8-bit text or text typed
// into an editable list, falls back to 8 bits.
Depth depthFromText(const QString& text) {
    if (text == QStringLiteral("24 бита цвят"))
        return Depth::Bits24;
    if (text == QStringLiteral("32 бита цвят"))
        return Depth::Bits32;
    return Depth::Bits8;
}

// The 8-bit text comes first, so callers that take first() get the default depth.
QStringList depthTexts() {
    return {QStringLiteral("8 бита цвят"), QStringLiteral("24 бита цвят"),
            QStringLiteral("32 бита цвят")};
}

const QList<QRgb>& halftonePalette() {
    // A static local builds the list once on the first call, so every caller shares it; its order
    // must match cubeIndex().
    static const QList<QRgb> palette = [] {
        QList<QRgb> p;
        for (int r = 0; r < kCubeSteps; ++r)
            for (int g = 0; g < kCubeSteps; ++g)
                for (int b = 0; b < kCubeSteps; ++b)
                    p << qRgb(r * 51, g * 51, b * 51);
        // Spaces the greys evenly and strictly between black and white, with rounding: i = 1 gives
        // (255 + 20) / 41 = 6, and i = 40 gives 10220 / 41 = 249.
        for (int i = 1; i <= kGreys; ++i) {
            const int v = (i * 255 + (kGreys + 1) / 2) / (kGreys + 1);
            p << qRgb(v, v, v);
        }
        return p;
    }();
    return palette;
}

QImage convert(const QImage& capture, Depth depth) {
    switch (depth) {
        case Depth::Bits24:
            return capture.convertToFormat(QImage::Format_RGB888);
        case Depth::Bits32:
            return capture.convertToFormat(QImage::Format_RGB32);
        case Depth::Bits8:
            break;
    }
    // The table is built on the first 8-bit conversion only and then reused; converting to RGB32
    // first lets each scan line be read as QRgb values.
    static const Nearest nearest;
    const QImage source = capture.convertToFormat(QImage::Format_RGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setColorTable(halftonePalette());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = nearest.index(in[x]);
    }
    return indexed;
}

QByteArray bmpBytes(const QImage& image) {
    // Any format other than Indexed8 or RGB888 is written as 32 bits after conversion to RGB32, so
    // the row loop can read QRgb values.
    const int bits = image.format() == QImage::Format_Indexed8 ? 8
                     : image.format() == QImage::Format_RGB888 ? 24
                                                               : 32;
    const QImage source = bits == 32 ? image.convertToFormat(QImage::Format_RGB32) : image;
    const int width = source.width();
    const int height = source.height();
    // Each row is padded to a multiple of four bytes: 10 pixels at 24 bits are 30 bytes, stored as
    // (240 + 31) / 32 * 4 = 32.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    const int paletteBytes = bits == 8 ? 256 * 4 : 0;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and, for 8 bits,
    // 256 four-byte palette entries: 1078 for 8 bits, 54 otherwise.
    const int offset = 14 + 40 + paletteBytes;
    // The buffer is zero-filled, so the row padding, the zeroed fields and the fourth byte of each
    // palette entry need no writes.
    QByteArray out(offset + rowBytes * height, '\0');

    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, quint32(out.size()));
    put32(out, 10, quint32(offset));
    put32(out, 14, 40);
    put32(out, 18, quint32(width));
    put32(out, 22, quint32(height));  // positive: rows run bottom-up
    put16(out, 26, 1);
    put16(out, 28, quint16(bits));
    put32(out, 30, 0);  // uncompressed
    put32(out, 34, quint32(rowBytes * height));
    put32(out, 38, 3780);  // 96 dots per inch
    put32(out, 42, 3780);
    put32(out, 46, bits == 8 ? 256 : 0);
    put32(out, 50, 0);
    if (bits == 8) {
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < 256; ++i) {
            // A colour table shorter than 256 entries is padded with black, so all 256 declared
            // entries are present.
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            char* entry = out.data() + 54 + i * 4;
            entry[0] = char(qBlue(c));
            entry[1] = char(qGreen(c));
            entry[2] = char(qRed(c));
        }
    }
    for (int y = 0; y < height; ++y) {
        const uchar* in = source.constScanLine(y);
        // Image row y goes to file row height-1-y, which matches the positive height in the
        // header.
        char* row = out.data() + offset + (height - 1 - y) * rowBytes;
        if (bits == 8) {
            std::copy(in, in + width, row);
        } else if (bits == 24) {
            for (int x = 0; x < width; ++x) {  // RGB in the image, BGR in the file
                row[x * 3 + 0] = char(in[x * 3 + 2]);
                row[x * 3 + 1] = char(in[x * 3 + 1]);
                row[x * 3 + 2] = char(in[x * 3 + 0]);
            }
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(in);
            for (int x = 0; x < width; ++x) {
                row[x * 4 + 0] = char(qBlue(px[x]));
                row[x * 4 + 1] = char(qGreen(px[x]));
                row[x * 4 + 2] = char(qRed(px[x]));
                row[x * 4 + 3] = 0;
            }
        }
    }
    return out;
}

void writeBmp(const QImage& image, const QString& path) {
    replaceFile(path, bmpBytes(image));
}

}  // namespace PageImage
