/*
 * Builds CSV rows in memory: text and number add cells to the current row, endRow joins them with
 * commas into a line, and bytes writes each line with the format's line end as UTF-8, after an
 * optional byte order mark. Cells added after the last endRow are not written.
 */
#include "core/exports/CsvWriter.h"

#include "core/exports/OutputText.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString quotedWhenNeeded(const QString& text) {
    static const QString kBreaking = QStringLiteral(",;\"\r\n");
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return kBreaking.contains(c); }))
        return text;
    // Doubling each quote keeps it inside the cell, so a"b becomes "a""b".
    return u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"';
}

}  // namespace

CsvWriter& CsvWriter::text(const QString& text) {
    cells_ << quotedWhenNeeded(OutputText::spreadsheetText(text));
    return *this;
}

CsvWriter& CsvWriter::number(const QString& number) {
    // For example, "-12.50" stays a bare number, while "1e3" or "12," goes through text.
    static const QRegularExpression plain(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    if (!plain.match(number).hasMatch())
        return text(number);
    cells_ << number;
    return *this;
}

void CsvWriter::endRow() {
    lines_ << cells_.join(u',');
    cells_.clear();
}

void CsvWriter::textRow(const QStringList& texts) {
    for (const QString& t : texts)
        text(t);
    endRow();
}

QByteArray CsvWriter::bytes() const {
    QByteArray bytes = format_.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines_)
        bytes += (line + format_.lineEnd).toUtf8();
    return bytes;
}
