/*
 * Builds the register engine's error messages, each naming the register file.
 */
#include "core/registers/RegisterError.h"

namespace RegisterError {

AppError engine(const QString& what, const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    // Qt's own error text is used when the database gave none.
    if (text.isEmpty())
        text = error.text().trimmed();
    return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(what, text));
}

AppError noField(const QString& what, const QString& field) {
    return AppError(QStringLiteral("%1: полето \"%2\" не е намерено").arg(what, field));
}

}  // namespace RegisterError
