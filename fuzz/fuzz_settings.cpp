// The settings file "Emem.txt" with any bytes in it: the line reader of Windows-1251 files and
// the settings read from them, written back and read again.
//
// Invariants:
// - the file splits into lines at CR, LF and CR LF, one line per line end plus a last line
//   without one; no line holds a line end;
// - the settings always have their four lines: those of the file first (a known line far longer
//   than any choice may fall back to its default), the defaults for the missing ones, and every
//   line after the fourth kept;
// - what is written reads back as the same lines, and the bytes written are the lines in
//   Windows-1251, each followed by CR LF;
// - the VAT rate line either sets a rate or is refused with the program's error.

#include "core/invoice/DocumentSettings.h"
#include "core/invoice/LineTable.h"
#include "core/platform/AppError.h"
#include "core/platform/LineFile.h"
#include "fuzz/FuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

int lineCount(const QByteArray& bytes) {
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        ++count;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return count + (start < bytes.size() ? 1 : 0);
}

QString shown(const QStringList& lines) {
    QString s;
    for (const QString& line : lines)
        s += u'[' + line + u"]\n"_s;
    return s;
}

void checkLines(const QByteArray& bytes) {
    const QStringList lines = LineFile::decode(bytes);
    FUZZ_REQUIRE(lines.size() == lineCount(bytes), shown(lines));
    for (const QString& line : lines)
        FUZZ_REQUIRE(!line.contains(u'\r') && !line.contains(u'\n'), shown(lines));

    // A character the code page has no byte for cannot survive the first writing; after that
    // the lines are stable.
    const QByteArray encoded = LineFile::encode(lines);
    const QStringList again = LineFile::decode(encoded);
    FUZZ_REQUIRE(again.size() == lines.size(), shown(lines) + u"--\n"_s + shown(again));
    FUZZ_REQUIRE(LineFile::decode(LineFile::encode(again)) == again, shown(again));
    FUZZ_REQUIRE(encoded.endsWith("\r\n") || lines.isEmpty(), shown(lines));
}

void checkSettings(const QByteArray& bytes) {
    static QTemporaryDir folder;
    const QString path = DocumentSettings::filePath(folder.path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            fuzzFail("the fuzz input could not be written", path);
    }
    const QStringList fileLines = LineFile::decode(bytes);
    const DocumentSettings defaults;
    // The file is there, so the date plays no part.
    const QDate today(2026, 1, 1);
    const DocumentSettings settings = DocumentSettings::load(folder.path(), today);
    const QStringList& lines = settings.lines();
    FUZZ_REQUIRE(lines.size() == std::max<qsizetype>(4, fileLines.size()), shown(lines));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= fileLines.size()) {
            FUZZ_REQUIRE(lines[i] == defaults.lines()[i], shown(lines));
            continue;
        }
        // A known line far longer than any choice is damage and may fall back to its default.
        const bool mayFallBack = i < DocumentSettings::KnownLines && fileLines[i].size() > 200;
        FUZZ_REQUIRE(lines[i] == fileLines[i] || (mayFallBack && lines[i] == defaults.lines()[i]),
                     shown(lines));
    }

    settings.save(folder.path());
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        fuzzFail("the settings file is gone after writing", path);
    FUZZ_REQUIRE(written.readAll() == LineFile::encode(lines), shown(lines));
    const DocumentSettings reread = DocumentSettings::load(folder.path(), today);
    FUZZ_REQUIRE(reread.lines() == LineFile::decode(LineFile::encode(lines)),
                 shown(reread.lines()));

    LineTable table;
    try {
        SetVatRate(table, settings.line(DocumentSettings::VatRate));
        FUZZ_REQUIRE(table.vatPercent >= 0, settings.line(DocumentSettings::VatRate));
    } catch (const AppError&) {
        FUZZ_REQUIRE(table.vatPercent == 20, settings.line(DocumentSettings::VatRate));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLines(bytes);
    checkSettings(bytes);
    return 0;
}
