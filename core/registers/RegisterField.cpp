/*
 * Maps a column's declared type to a field's kind and width, and decides which declared types may
 * go into a statement.
 */
#include "core/registers/RegisterField.h"

#include <QRegularExpression>

RegisterField RegisterField::fromDeclaredType(const QString& name, const QString& declaredType) {
    RegisterField field;
    field.name = name;
    const QString type = declaredType.toUpper();
    // Kinds are matched by substring of the upper-cased type, in this order; any other type stays
    // Text.
    if (type.contains(QLatin1String("DECIMAL")))
        field.kind = Kind::Decimal;
    else if (type.contains(QLatin1String("MEMO")))
        field.kind = Kind::LongText;
    else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BITMAP")))
        field.kind = Kind::Picture;
    if (field.kind == Kind::Text) {
        // Only a text field takes a width: VARCHAR(40) gives 40, and no parenthesis leaves 0.
        static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const QRegularExpressionMatch m = width.match(type);
        if (m.hasMatch())
            field.width = m.captured(1).toInt();
    }
    return field;
}

bool RegisterField::isRegisterType(const QString& declaredType) {
    static const QRegularExpression types(
        QStringLiteral("\\A(VARCHAR\\([1-9][0-9]{0,3}\\)|MEMO_TEXT|DECIMAL_TEXT|BITMAP_BLOB|)\\z"));
    return types.match(declaredType).hasMatch();
}
