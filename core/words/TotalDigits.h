#pragma once

#include <QString>
#include <QStringView>

// A total as the two amount-in-words lines read it: its sign, its whole units and its
// hundredths. Both lines read the total here, so they accept and refuse the same texts.
struct TotalDigits {
    static constexpr int kMaxWholeDigits = 9;  // the lines spell up to 999999999.99

    bool negative = false;  // never set for a total of zero
    QString whole;          // digits without leading zeros; "0" when there are no whole units
    QString cents;          // exactly two digits

    // Reads a total text such as "1205.10", "-20.00", "120" or "7.5". Throws AppError when the
    // text is not a number, carries a non-zero digit past the hundredths (a total is never
    // rounded here), or is too large to be spelled.
    static TotalDigits read(const QString& total);

    // The digit `place` positions from the right of `digits` (0: units, 1: tens, 2: hundreds).
    static int digitAt(QStringView digits, int place);
    static QStringView withoutLeadingZeros(QStringView digits);

    // Whether the word for thousands or millions takes the conjunction before `rest`, the three
    // or six digits after it. Its first non-zero group decides: nothing following takes none,
    // and a ten or teen word brings its own.
    static bool takesConjunction(QStringView rest);
};
