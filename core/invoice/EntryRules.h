#pragma once

#include <QChar>
#include <QString>

// The rules for typing the quantity and the unit price of an article by hand.
namespace EntryRules {

enum class Field { Quantity, UnitPrice };

// Whether a typed character is taken into `current`: digits, backspace, "." while there is none
// yet, and for the unit price also "-" (anywhere, any number of times).
bool accepts(Field field, const QString& current, QChar typed);

struct AfterChange {
    QString text;     // the text as it stays
    QString message;  // a message to show, or empty
    int maxLength;    // how far typing may go; 0 for no limit
};

// Runs after every change of the text, typed or set: "0.0" becomes "0." with a message, and
// typing stops at three decimals for the quantity and two for the unit price.
AfterChange afterChange(Field field, const QString& text);

}  // namespace EntryRules
