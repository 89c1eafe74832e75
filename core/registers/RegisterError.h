#pragma once

#include "core/platform/AppError.h"

#include <QSqlError>
#include <QString>

// The errors of the register engine, each naming the register it comes from.
namespace RegisterError {

// The engine's own message for a failed operation on the register file `what`.
AppError engine(const QString& what, const QSqlError& error);
// A field the open register does not have.
AppError noField(const QString& what, const QString& field);

}  // namespace RegisterError
