// Any file offered as a firm's logo, under the names a picture file may have.
//
// The first byte of the input picks the file's suffix, the rest are its bytes.
//
// Invariants:
// - the logo is refused with the program's error naming the file, or becomes a bitmap file
//   that reads back as a picture of the size the file's own picture has;
// - icons and metafiles give no bitmap at all, whatever their bytes.

#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"
#include "gui/registers/LogoFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const char* const kSuffixes[] = {"bmp", "png", "jpg", "gif", "ico", "wmf", "emf",
                                 "xpm", "pbm", "svg", "BMP", "txt", ""};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (size == 0)
        return 0;
    const QString suffix = QString::fromLatin1(kSuffixes[data[0] % std::size(kSuffixes)]);
    const QString path = folder.filePath(suffix.isEmpty() ? u"logo"_s : u"logo."_s + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1)) !=
                qint64(size - 1))
            fuzzFail("the fuzz input cannot be written", path);
    }

    QByteArray bitmap;
    try {
        bitmap = LogoFile::bitmapFromFile(path);
    } catch (const AppError& e) {
        FUZZ_REQUIRE(e.message().contains(u"logo"_s), e.message());
        QFile::remove(path);
        return 0;
    }
    const QString lower = suffix.toLower();
    if (lower == u"ico"_s || lower == u"wmf"_s || lower == u"emf"_s) {
        FUZZ_REQUIRE(bitmap.isEmpty(), suffix);
    } else {
        FUZZ_REQUIRE(bitmap.startsWith("BM"), suffix);
        const QImage stored = QImage::fromData(bitmap, "BMP");
        const QImage original = QImageReader(path).read();
        FUZZ_REQUIRE(!stored.isNull() && stored.size() == original.size(),
                     suffix + u": "_s + QString::number(stored.width()) + u'x' +
                         QString::number(stored.height()) + u" from "_s +
                         QString::number(original.width()) + u'x' +
                         QString::number(original.height()));
    }
    QFile::remove(path);
    return 0;
}
