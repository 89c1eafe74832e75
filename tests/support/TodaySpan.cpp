/*
 * Checks that a date text names a day between the construction day and the day of the call.
 */
#include "support/TodaySpan.h"

#include <QRegularExpression>

TodaySpan::TodaySpan() : first_(QDate::currentDate()) {}

::testing::AssertionResult TodaySpan::names(const QString& text) const {
    // The anchors require the whole text to be the date, with nothing before or after it.
    static const QRegularExpression dayMonthYear(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})$"));
    const QRegularExpressionMatch m = dayMonthYear.match(text);
    if (!m.hasMatch())
        return ::testing::AssertionFailure()
               << '"' << text.toStdString() << "\" is no day.month.year date";
    int year = m.captured(3).toInt();
    // A two-digit year is read as 20xx, so "5.3.26" becomes 5 March 2026.
    if (m.capturedLength(3) == 2)
        year += 2000;
    // An impossible day such as 31.2.2026 gives an invalid QDate, which fails below.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    // The end of the span is read at each call, so a test started before midnight accepts both
    // days.
    const QDate last = QDate::currentDate();
    if (!date.isValid() || date < first_ || date > last)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is not a day from "
                                             << first_.toString(Qt::ISODate).toStdString() << " to "
                                             << last.toString(Qt::ISODate).toStdString();
    return ::testing::AssertionSuccess();
}
