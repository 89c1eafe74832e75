#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Dates on the page, in the system's short date format when that writes day, month and year in
// that order with points between them; otherwise "dd.MM.yyyy", the form of the placeholders.
namespace ShortDate {

// The format used for `systemFormat` (a date format of the system's settings).
QString formatFor(const QString& systemFormat);

QString text(const QDate& date, const QString& systemFormat);
// Today, in the system's own short format.
QString today();

// The date a page's date text names: day, month and year with points between them, the year of
// two digits being of this century. Nothing for a text that names no real date ("31.02.2026").
std::optional<QDate> read(const QString& text);

}  // namespace ShortDate
