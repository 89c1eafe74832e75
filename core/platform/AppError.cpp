/*
 * Builds the error shown to the person, keeping the QString message beside the std::string what()
 * text.
 */
#include "core/platform/AppError.h"

AppError::AppError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

AppError AppError::notANumber(const QString& text) {
    return AppError(QStringLiteral("\"%1\" не е валидно число").arg(text));
}
