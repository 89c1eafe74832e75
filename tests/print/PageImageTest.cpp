/*
 * Tests PageImage: picking a depth from its menu text, the 256-colour palette, converting a drawn
 * page to 8, 24 or 32 bits, and writing that page as BMP bytes or a file. A small sample page is
 * converted and encoded, then checked three ways: by reading the header fields directly, by
 * loading it with Qt's own reader, and by ImageMagick's identify when that tool is installed. A
 * write into a missing folder must raise an AppError that names the path.
 */
#include "core/platform/AppError.h"
#include "gui/print/PageImage.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

namespace {

using PageImage::Depth;

// A small page with text, a grey rule and a coloured mark, as the real page has.
QImage samplePage() {
    QImage page(203, 101, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    p.drawText(10, 30, QStringLiteral("Фактура № 0000000042"));
    p.fillRect(10, 50, 180, 3, QColor(128, 128, 128));
    p.fillRect(150, 60, 30, 30, QColor(200, 30, 40));
    return page;
}

quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(PageImage, DepthTextsAndFallback) {
    EXPECT_EQ(PageImage::depthFromText("8 бита цвят"), Depth::Bits8);
    EXPECT_EQ(PageImage::depthFromText("24 бита цвят"), Depth::Bits24);
    EXPECT_EQ(PageImage::depthFromText("32 бита цвят"), Depth::Bits32);
    // Any text that is not one of the three known ones, the empty text included, falls back to 8
    // bits.
    EXPECT_EQ(PageImage::depthFromText("16 бита"), Depth::Bits8);
    EXPECT_EQ(PageImage::depthFromText(""), Depth::Bits8);
}

TEST(PageImage, HalftonePaletteIsTheCubeAndGreys) {
    const QList<QRgb>& palette = PageImage::halftonePalette();
    ASSERT_EQ(palette.size(), 256);
    // No entry repeats, so the 256 colours use every value an 8-bit index can hold.
    EXPECT_EQ(QSet<QRgb>(palette.begin(), palette.end()).size(), 256);
    EXPECT_TRUE(palette.contains(qRgb(0, 0, 0)));
    EXPECT_TRUE(palette.contains(qRgb(255, 255, 255)));
    EXPECT_TRUE(palette.contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(palette.contains(qRgb(51, 102, 153)));
}

TEST(PageImage, EightBitsKeepsBlackWhiteAndNearestColours) {
    const QImage indexed = PageImage::convert(samplePage(), Depth::Bits8);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.pixel(0, 0), qRgb(255, 255, 255));
    // The point (160,70) lies inside the red mark (150..180, 60..90), so its colour (200,30,40)
    // must become the palette entry (204,51,51).
    EXPECT_EQ(indexed.pixel(160, 70), qRgb(204, 51, 51));
    // Row 51 lies on the grey rule (rows 50..52), which must stay neutral and within 4 of its 128.
    const QRgb grey = indexed.pixel(50, 51);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_LE(std::abs(qRed(grey) - 128), 4);
}

TEST(PageImage, BmpHeadersCarryTheChosenDepth) {
    const struct {
        Depth depth;
        int bits;
        quint32 colours;
        // Each BMP row is padded to a multiple of four bytes. At 203 pixels that gives 203→204
        // bytes at 8 bits, 609→612 at 24 bits and 812 at 32 bits.
        int rowBytes;
    } cases[] = {
        {Depth::Bits8, 8, 256, 204},
        {Depth::Bits24, 24, 0, 612},
        {Depth::Bits32, 32, 0, 812},
    };
    for (const auto& c : cases) {
        const QImage image = PageImage::convert(samplePage(), c.depth);
        const QByteArray bmp = PageImage::bmpBytes(image);
        ASSERT_EQ(bmp.left(2), "BM");
        // Fields from the 14-byte file header and 40-byte info header: size at 2, pixel offset at
        // 10, width at 18, height at 22, bits at 28, colours used at 46. At 8 bits, 256 palette
        // entries of 4 bytes give an offset of 54+1024=1078.
        const quint32 offset = le32(bmp, 10);
        EXPECT_EQ(le32(bmp, 2), quint32(bmp.size()));
        EXPECT_EQ(le32(bmp, 18), 203u);
        EXPECT_EQ(le32(bmp, 22), 101u);
        EXPECT_EQ(le16(bmp, 28), c.bits);
        EXPECT_EQ(le32(bmp, 46), c.colours);
        EXPECT_EQ(offset, 54u + c.colours * 4);
        EXPECT_EQ(quint32(bmp.size()), offset + quint32(c.rowBytes) * 101);

        // Qt's own reader must see the same picture: the red mark and the white corner.
        QImage back;
        ASSERT_TRUE(back.loadFromData(bmp, "BMP")) << c.bits;
        EXPECT_EQ(back.size(), QSize(203, 101));
        EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255)) << c.bits;
        // This compares against the converted image, not the original page, because 8 bits moves
        // the red to the nearest palette colour.
        EXPECT_EQ(back.pixel(160, 70), image.pixel(160, 70)) << c.bits;
    }
}

TEST(PageImage, AnIndependentToolReadsTheFiles) {
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    TempFolder folder;
    const std::pair<Depth, QString> cases[] = {{Depth::Bits8, "PseudoClass"},
                                               {Depth::Bits24, "DirectClass"},
                                               {Depth::Bits32, "DirectClass"}};
    for (const auto& [depth, kind] : cases) {
        const QString path = folder.file(QString("page%1.bmp").arg(int(depth)));
        PageImage::writeBmp(PageImage::convert(samplePage(), depth), path);
        QProcess tool;
        tool.start(identify, {"-format", "%w %h %m %r", path});
        ASSERT_TRUE(tool.waitForFinished(20000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // The format prints width, height, file type and image class; a palette BMP reports
        // PseudoClass.
        EXPECT_TRUE(out.startsWith("203 101 BMP")) << out.toStdString();
        EXPECT_TRUE(out.contains(kind)) << out.toStdString() << " wanted " << kind.toStdString();
    }
}

TEST(PageImage, UnwritableFolderNamesThePath) {
    TempFolder folder;
    // The "missing" subfolder is never created, so the write has to fail.
    const QString path = folder.file("missing/EInvFirm1_0000000042_.bmp");
    try {
        PageImage::writeBmp(PageImage::convert(samplePage(), Depth::Bits24), path);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

}  // namespace
