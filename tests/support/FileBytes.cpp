/*
 * Reads a whole file, or returns an empty array when it cannot be opened.
 */
#include "support/FileBytes.h"

#include <QFile>

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
