/*
 * Collects the string literals of C++ sources as the compiler would join them, for comparing
 * against quoted texts. ofSource scans character by character, skipping comments and character
 * literals, joins literals separated only by space or comments, and passes each joined text
 * through oneLine. ofFolders applies it to every .cpp and .h file below the given folders.
 */
#include "ProgramTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Reads the literal whose opening quote is at `at`; leaves `at` after its closing quote.
QString readLiteral(const QString& s, qsizetype& at) {
    QString text;
    for (++at; at < s.size() && s[at] != u'"'; ++at) {
        if (s[at] != u'\\' || at + 1 >= s.size()) {
            text += s[at];
            continue;
        }
        const QChar escaped = s[++at];
        text += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
    }
    // On an unterminated literal this moves past the end, which ends the callers' loops.
    ++at;
    return text;
}

// Skips white space and comments from `at`.
void skipSpace(const QString& s, qsizetype& at) {
    while (at < s.size()) {
        if (s[at].isSpace()) {
            ++at;
        } else if (s.mid(at, 2) == u"//") {
            // The newline itself is left to be skipped as space on the next pass.
            at = s.indexOf(u'\n', at);
            at = at < 0 ? s.size() : at;
        } else if (s.mid(at, 2) == u"/*") {
            at = s.indexOf(u"*/", at + 2);
            at = at < 0 ? s.size() : at + 2;
        } else {
            return;
        }
    }
}

}  // namespace

QStringList ProgramTexts::ofSource(const QString& s) {
    QStringList texts;
    qsizetype at = 0;
    while (at < s.size()) {
        skipSpace(s, at);
        if (at >= s.size())
            break;
        if (s[at] == u'"') {
            QString text = readLiteral(s, at);
            for (skipSpace(s, at); at < s.size() && s[at] == u'"'; skipSpace(s, at))
                text += readLiteral(s, at);
            texts << oneLine(text);
        } else if (s[at] == u'\'' && at > 0 && s[at - 1].isDigit()) {
            ++at;  // a digit separator, as in 20'000
        } else if (s[at] == u'\'') {
            // A character literal, '"' among them.
            at = s.indexOf(u'\'', at + (s.mid(at + 1, 1) == u"\\" ? 3 : 2)) + 1;
            at = at <= 0 ? s.size() : at;
        } else {
            ++at;
        }
    }
    return texts;
}

QStringList ProgramTexts::ofFolders(const QStringList& folders, const QStringList& leftOut) {
    QStringList texts;
    for (const QString& folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // files.next() must come first, since fileName names the current entry; only the bare
            // name is compared, so it leaves out that name in every folder.
            if (leftOut.contains(files.fileName()))
                continue;
            // Files that cannot be opened are skipped without notice.
            if (file.open(QIODevice::ReadOnly))
                texts << ofSource(QString::fromUtf8(file.readAll()));
        }
    }
    return texts;
}

QString ProgramTexts::oneLine(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Newlines and runs of white space become one space, so "Папката \"%1\"\nне е" reads as one
    // line.
    return QString(text).replace(space, QStringLiteral(" ")).trimmed();
}
