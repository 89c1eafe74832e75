/*
 * Folds case one unit at a time, with direct mappings for ASCII and Cyrillic letters and Qt's
 * folding for the rest.
 */
#include "core/registers/CaseFold.h"

QString CaseFold(const QString& text) {
    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *out++ = u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 0x20)) : c;
        else if (u >= 0x410 && u <= 0x42F)  // А..Я
            *out++ = QChar(char16_t(u + 0x20));
        else if (u >= 0x430 && u <= 0x45F)  // а..я, ѐ..џ
            *out++ = c;
        else if (u >= 0x400 && u <= 0x40F)  // Ѐ..Џ
            *out++ = QChar(char16_t(u + 0x50));
        else if (c.isSurrogate())
            return text.toCaseFolded();
        else
            *out++ = c.toCaseFolded();
    }
    return folded;
}
