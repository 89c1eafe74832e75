#pragma once

#include <QByteArray>
#include <QString>

// The bytes of the file at `path`; empty when it cannot be read, so that a missing file compares
// unequal to any content a test expects.
QByteArray fileBytes(const QString& path);
