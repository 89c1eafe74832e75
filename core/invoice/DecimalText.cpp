/*
 * Checks a decimal text's shape and splits it into sign, whole digits and fraction digits, for the
 * Amount and Decimal readers.
 */
#include "core/invoice/DecimalText.h"

namespace {
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

bool DecimalText::split(QStringView text, DecimalText& out) {
    text = text.trimmed();
    // out is reset first, so a rejected text leaves no parts from an earlier call.
    out = DecimalText{};
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        out.negative = text[0] == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // "." alone, "-" alone and an empty text are rejected, while ".5" and "5." are accepted. A
    // second point, or a second sign, fails the digit check below.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (!isAsciiDigit(c))
                return false;
    out.whole = whole.toString();
    out.fraction = fraction.toString();
    return true;
}
