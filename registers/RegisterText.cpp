/*
 * Gives register values the text forms the program compares and shows: case folding, double-quoted
 * SQL names, and one text form whether a value comes through a QVariant or straight from an SQLite
 * statement. Both textForm and columnText pass floating numbers through Number::text, so the two
 * paths agree. Byte arrays, blobs and NULLs read as empty.
 */
#include "registers/RegisterText.h"

#include "invoice/Number.h"
#include "registers/CaseFold.h"

#include <sqlite3.h>

namespace RegisterText {

QString fold(const QString& text) {
    return CaseFold(text);
}

// Each embedded double quote is doubled before the name is wrapped, so a"b becomes "a""b" and
// cannot close the quoted name early.
QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString textForm(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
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

QString columnText(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return Number::text(sqlite3_column_double(statement, column));
        default:
            return {};
    }
}

}  // namespace RegisterText
