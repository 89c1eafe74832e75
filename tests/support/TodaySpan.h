#pragma once

#include <gtest/gtest.h>
#include <QDate>
#include <QString>

// The days a page made during a test may carry as "today": from the day this object was made
// to the day it is asked, so that a test running across midnight still passes. A date is read
// as day.month.year with points between (a year of two or four digits), the one form the page
// writes whatever the system's date settings; the program's own date code is not used.
class TodaySpan {
public:
    TodaySpan();

    // Whether `text` is such a date, of a day within the span.
    ::testing::AssertionResult names(const QString& text) const;

private:
    QDate first_;
};
