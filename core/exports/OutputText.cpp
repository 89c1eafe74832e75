#include "core/exports/OutputText.h"

namespace OutputText {

QString spreadsheetText(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        return u'\'' + text;
    return text;
}

namespace {

bool reordersText(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString code(const char* prefix, char16_t c, int digits) {
    return QLatin1String(prefix) + QString::number(c, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace

QString terminalText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shown += code("\\x", c.unicode(), 2);
        else if (reordersText(c.unicode()))
            shown += code("\\u", c.unicode(), 4);
        else
            shown += c;
    }
    return shown;
}

}  // namespace OutputText
