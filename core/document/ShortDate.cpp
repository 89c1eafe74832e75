/*
 * Writes page dates in the system's short format only when that format is day, month and year with
 * points between them. Reads dates back in either the four-digit or the two-digit year form.
 */
#include "core/document/ShortDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace ShortDate {

QString formatFor(const QString& systemFormat) {
    static const QRegularExpression dayMonthYear(QStringLiteral("^d{1,2}\\.M{1,2}\\.(yy|yyyy)$"));
    const QString trimmed = systemFormat.trimmed();
    return dayMonthYear.match(trimmed).hasMatch() ? trimmed : QStringLiteral("dd.MM.yyyy");
}

QString text(const QDate& date, const QString& systemFormat) {
    // Numbers only, so the C locale writes them; no month or day names can appear.
    return QLocale::c().toString(date, formatFor(systemFormat));
}

QString today() {
    return text(QDate::currentDate(), QLocale::system().dateFormat(QLocale::ShortFormat));
}

std::optional<QDate> read(const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        // Qt reads a two-digit year as 19xx, so "5.3.26" first gives 1926 and is then moved a
        // century on to 2026.
        date = QDate::fromString(trimmed, QStringLiteral("d.M.yy"));
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace ShortDate
