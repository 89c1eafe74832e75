#pragma once

#include <QString>
#include <QStringView>

// The shape of a decimal text, shared by the amount and number readers.
struct DecimalText {
    bool negative = false;
    QString whole;     // digits before the point, possibly empty
    QString fraction;  // digits after the point, possibly empty

    // Splits `text` (spaces around allowed, optional "+" or "-", digits, at most one ".",
    // at least one digit). False when the text has any other shape.
    static bool split(QStringView text, DecimalText& out);
};
