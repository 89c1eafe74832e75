#pragma once

#include <QString>
#include <QStringList>

// The texts a program can show: the string literals of C++ sources, as the compiler joins and
// reads them (neighbouring literals joined, escapes read), with every run of white space made
// one space. Literals inside comments are not texts.
class ProgramTexts {
public:
    // The literals of one source file's text.
    static QStringList ofSource(const QString& source);
    // The literals of every .cpp and .h file below each of `folders`, but for the files whose
    // names are in `leftOut`.
    static QStringList ofFolders(const QStringList& folders, const QStringList& leftOut = {});

    // `text` with every run of white space made one space, trimmed.
    static QString oneLine(const QString& text);
};
