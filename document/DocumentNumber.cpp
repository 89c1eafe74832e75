/*
 * Works out the next document number from the counter stored for the own firm and pads it with
 * leading zeros to kWidth digits.
 */
#include "document/DocumentNumber.h"

#include "platform/AppError.h"

#include <limits>

namespace DocumentNumber {

QString padded(const QString& text) {
    // rightJustified does not cut a longer text: a number wider than kWidth keeps all its digits.
    return text.rightJustified(kWidth, u'0');
}

QString next(const QString& stored, const QString& fieldName) {
    bool whole = false;
    // Surrounding spaces are ignored: " 41" gives 42, padded. The largest qint64 is refused, so
    // counter + 1 cannot overflow.
    const qint64 counter = stored.trimmed().toLongLong(&whole);
    if (!whole || counter == std::numeric_limits<qint64>::max())
        throw AppError(QStringLiteral("Номерът на документа не може да бъде определен: полето "
                                      "\"%1\" на собствената фирма съдържа \"%2\", а не цяло "
                                      "число. Попълнете го в \"Собствени фирми\".")
                           .arg(fieldName, stored));
    return padded(QString::number(counter + 1));
}

}  // namespace DocumentNumber
