#include "core/exports/OutputText.h"

namespace OutputText {

QString spreadsheetText(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        return u'\'' + text;
    return text;
}

namespace {

// The overrides, the isolates and the marks that change the direction text is shown in.
bool reordersText(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

QString code(const char* prefix, char16_t c, int digits) {
    return QLatin1String(prefix) + QString::number(c, 16).toUpper().rightJustified(digits, u'0');
}

// The text with every control and direction mark written as its code; line ends and tabs kept
// when `keepLines`.
QString shownFor(const QString& text, bool keepLines) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineEnd =
            c == u'\n' || c == u'\t' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n');
        if (keepLines && lineEnd)
            shown += c;
        else if (c.category() == QChar::Other_Control)
            shown += code("\\x", c.unicode(), 2);
        else if (reordersText(c.unicode()))
            shown += code("\\u", c.unicode(), 4);
        else
            shown += c;
    }
    return shown;
}

}  // namespace

QString terminalText(const QString& text) {
    return shownFor(text, false);
}

QString terminalLines(const QString& text) {
    return shownFor(text, true);
}

}  // namespace OutputText
