#pragma once

#include <QDate>
#include <QString>

// Dates on the page, in the system's short date format when that writes day, month and year in
// that order with points between them; otherwise "dd.MM.yyyy", the form of the placeholders.
namespace ShortDate {

// The format used for `systemFormat` (a date format of the system's settings).
QString formatFor(const QString& systemFormat);

QString text(const QDate& date, const QString& systemFormat);
// Today, in the system's own short format.
QString today();

}  // namespace ShortDate
