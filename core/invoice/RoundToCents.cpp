#include "core/invoice/RoundToCents.h"

#include "core/invoice/Amount.h"
#include "core/platform/AppError.h"

QString RoundToCents(const QString& given) {
    // Spaces around an amount are allowed where it is read, so they play no part here either.
    const QString text = given.trimmed();
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text + QStringLiteral(".00");
    const qsizetype decimals = text.size() - point - 1;
    if (decimals == 0 || decimals == 2)
        return text;
    if (decimals == 1)
        return text + u'0';

    const QString cut = text.left(point + 3);
    const QChar third = text[point + 3];
    if (third < u'0' || third > u'9')
        throw AppError::notANumber(text);
    const Amount kept = Amount::read(cut);
    const bool negative = text.trimmed().startsWith(u'-');
    if (third <= u'4') {
        // A negative amount that rounds to nothing is written as plain zero.
        return negative && kept == Amount() ? QStringLiteral("0.00") : cut;
    }
    const Amount cent = Amount::fromTenThousandths(100);
    return (negative ? kept - cent : kept + cent).textCents();
}
