/*
 * Turns register values into the text forms used for case-free comparison, SQL names and display.
 */
#include "core/registers/RegisterText.h"

#include "core/invoice/Number.h"
#include "core/registers/CaseFold.h"

namespace RegisterText {

QString fold(const QString& text) {
    return CaseFold(text);
}

// Embedded quotes are doubled: a"b becomes "a""b".
QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString textForm(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // Doubles and floats go through Number::text. A byte array (a picture) has no text, and every
    // other type uses QVariant's own conversion.
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Number::text(value.toDouble());
        case QMetaType::QByteArray:
            return {};
        default:
            return value.toString();
    }
}

}  // namespace RegisterText
