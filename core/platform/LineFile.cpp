/*
 * Converts between lines and windows-1251 bytes, and reads or replaces such files, reading through
 * openRegularFile and readSmallFile and writing through replaceFile.
 */
#include "core/platform/LineFile.h"

#include "core/platform/AppError.h"
#include "core/platform/BoundedRead.h"
#include "core/platform/ReplaceFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodePage = "windows-1251";
}

namespace LineFile {

QStringList decode(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage);
    const QString text = decoder.decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A CR directly followed by LF ends one line, not two: "a\r\nb\n" gives "a","b", and "a\n\nb"
    // gives "a","","b".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A final end of line adds no empty last line, and empty text gives no lines.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray encode(const QStringList& lines) {
    QStringEncoder encoder(kCodePage);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        // Every line, the last included, gets CR LF; decode drops that final end again.
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> read(const QString& path, qint64 limit) {
    QFile file(path);
    // A missing file is nothing rather than an error; any other failure throws.
    if (!file.exists())
        return std::nullopt;
    openRegularFile(file, path);
    return decode(readSmallFile(file, path, limit));
}

void write(const QString& path, const QStringList& lines) {
    replaceFile(path, encode(lines));
}

}  // namespace LineFile
