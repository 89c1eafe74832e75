#pragma once

#include <QString>
#include <QVariant>

// The text forms of register values: what the program reads, writes, shows and searches.
namespace RegisterText {

// Folded for comparing without regard to letter case (Cyrillic as Latin).
QString fold(const QString& text);

// An SQL name in double quotes.
QString quoted(QString name);

// A value's text form. Numbers that another tool stored as numbers read as the program would
// write them; a picture has none.
QString textForm(const QVariant& value);

}  // namespace RegisterText
