#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The text forms of register values: what the program reads, writes, shows and searches.
namespace RegisterText {

// Folded for comparing without regard to letter case (Cyrillic as Latin).
QString fold(const QString& text);

// An SQL name in double quotes.
QString quoted(QString name);

// A value's text form. Numbers that another tool stored as numbers read as the program would
// write them; a picture has none.
QString textForm(const QVariant& value);

// The text form of a column of a row the engine has stepped to, as textForm() gives it.
QString columnText(sqlite3_stmt* statement, int column);

}  // namespace RegisterText
