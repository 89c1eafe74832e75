/*
 * Turns a total text into the sign, whole digits and two cent digits that both amount-in-words
 * lines spell, and supplies the digit helpers they use while spelling. read splits the text with
 * DecimalText, refuses non-zero digits past the hundredths and more than kMaxWholeDigits whole
 * digits, and drops the sign of a zero total.
 */
#include "core/words/TotalDigits.h"

#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"

TotalDigits TotalDigits::read(const QString& total) {
    DecimalText parts;
    if (!DecimalText::split(total, parts))
        throw AppError::notANumber(total);

    // Digits past the second fraction digit may only be zeros: "7.500" passes, "7.501" throws.
    const QString pastCents = parts.fraction.mid(2);
    if (pastCents.count(u'0') != pastCents.size())
        throw AppError(
            QStringLiteral("Сумата \"%1\" има повече от два знака след десетичната точка.")
                .arg(total));
    // A short fraction is padded on the right: "7.5" gives "50", no fraction gives "00".
    const QString cents = parts.fraction.left(2).leftJustified(2, u'0');

    // "007" becomes "7"; "0.40" leaves nothing here, so it becomes "0" below.
    QString whole = withoutLeadingZeros(parts.whole).toString();
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (whole.size() > kMaxWholeDigits)
        throw AppError(QStringLiteral("Сумата \"%1\" е твърде голяма, за да се изпише с думи: "
                                      "най-голямата е 999999999.99.")
                           .arg(total));

    // "-0.00" and "-0" read as positive.
    const bool zero = whole == u"0" && cents == u"00";
    return TotalDigits{parts.negative && !zero, whole, cents};
}

int TotalDigits::digitAt(QStringView digits, int place) {
    // A place left of the first digit reads 0: digitAt("5", 1) is 0, so callers can read tens or
    // hundreds of shorter strings.
    const qsizetype index = digits.size() - 1 - place;
    return index < 0 ? 0 : digits[index].unicode() - u'0';
}

QStringView TotalDigits::withoutLeadingZeros(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

bool TotalDigits::takesConjunction(QStringView rest) {
    // Groups are read left to right and "000" is skipped. "012" gives false (a teen), "105" gives
    // true, and "000000" gives false.
    for (qsizetype start = 0; start + 3 <= rest.size(); start += 3) {
        const QStringView group = rest.mid(start, 3);
        if (group == u"000")
            continue;
        return !(digitAt(group, 2) == 0 && digitAt(group, 1) == 1);
    }
    return false;
}
