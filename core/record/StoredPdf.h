#pragma once

#include <QString>

// The PDF a print stored beside the registers, as the record names it: a plain file name in
// the pictures folder. A name that is anything else (a folder, a way up, a drive, another kind
// of file) is not taken from the record, since the file could be any file of the machine:
// the path is then empty.
QString StoredPdfPath(const QString& pictureFolder, const QString& recordedName);
