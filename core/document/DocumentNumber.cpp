/*
 * Reads, steps and pads document numbers and builds the page's number and date line. next() turns
 * the own firm's stored counter into the number that follows it, normalised() checks a typed
 * number, and both end in padded(), so every number they give has at least ten characters.
 */
#include "core/document/DocumentNumber.h"

#include "core/platform/AppError.h"

#include <algorithm>
#include <limits>

namespace DocumentNumber {

// "42" becomes "0000000042"; an eleven-digit text is left as it is.
QString padded(const QString& text) {
    return text.rightJustified(kWidth, u'0');
}

QString next(const QString& stored, const QString& fieldName) {
    bool whole = false;
    const qint64 counter = stored.trimmed().toLongLong(&whole);
    // The largest counter is refused too, so that counter + 1 below cannot overflow; " 41 " gives
    // "0000000042".
    if (!whole || counter == std::numeric_limits<qint64>::max())
        throw AppError(QStringLiteral("Номерът на документа не може да бъде определен: полето "
                                      "\"%1\" на собствената фирма съдържа \"%2\", а не цяло "
                                      "число. Попълнете го в \"Собствени фирми\".")
                           .arg(fieldName, stored));
    return padded(QString::number(counter + 1));
}

const QString kNumberLinePrefix = QStringLiteral("№ ");
const QString kNumberLineMiddle = QStringLiteral(" / Дата(Date): ");

QString numberLine(const QString& number, const QString& date) {
    return kNumberLinePrefix + number + kNumberLineMiddle + date;
}

// "" and "12a" are refused, and so is "+1": only the digits 0 to 9 count.
bool isWholeNumber(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString normalised(const QString& text) {
    const QString digits = text.trimmed();
    bool ok = isWholeNumber(digits);
    // Digits only can still overflow qulonglong, so toULongLong's own check decides; " 007 " gives
    // "0000000007".
    const qulonglong value = ok ? digits.toULongLong(&ok) : 0;
    if (!ok)
        throw AppError(QStringLiteral("Номерът на документа \"%1\" не е цяло число").arg(text));
    return padded(QString::number(value));
}

}  // namespace DocumentNumber
