/*
 * Accepts only a single name ending in .pdf in any case, with no slash, backslash, colon, control
 * character or leading dot. Anything else gives an empty path.
 */
#include "core/record/StoredPdf.h"

#include <QDir>
#include <QRegularExpression>

QString StoredPdfPath(const QString& pictureFolder, const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[^/\\\\:\\x00-\\x1f]+\\.pdf$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!plain.match(name).hasMatch() || name.startsWith(u'.'))
        return {};
    return QDir(pictureFolder).filePath(name);
}
