/*
 * Wraps QTemporaryDir for tests and turns failure to create, write or read into
 * std::runtime_error, so a test stops instead of working on a missing folder.
 */
#include "support/TempFolder.h"

#include <QFile>
#include <stdexcept>

TempFolder::TempFolder() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // WriteOnly replaces an existing file, and a short write counts as failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}

QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + name.toStdString());
    return f.readAll();
}
