/*
 * Checks each keystroke in the quantity and unit-price fields, then settles the text, any message
 * and how far typing may go after every change.
 */
#include "core/invoice/EntryRules.h"

namespace EntryRules {

bool accepts(Field field, const QString& current, QChar typed) {
    // Only ASCII digits pass, so digits from other scripts are refused even though isDigit()
    // accepts them.
    if (typed.isDigit() && typed.unicode() < 128)
        return true;
    if (typed == QChar(u'\b'))
        return true;
    if (typed == u'.')
        return !current.contains(u'.');
    return field == Field::UnitPrice && typed == u'-';
}

AfterChange afterChange(Field field, const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return {text, {}, 0};
    AfterChange result{text, {}, 0};
    if (text == QStringLiteral("0.0")) {
        result.text = QStringLiteral("0.");
        result.message = field == Field::Quantity
                             ? QStringLiteral("Не може да бъде въведено количество < 0.10")
                             : QStringLiteral("Не може да бъде въведена стойност < 0.10");
    }
    // The limit counts from the point, e.g. "12.5" has its point at 2, so the quantity may reach 6
    // characters ("12.500") and the unit price 5 ("12.50").
    result.maxLength = int(point + 1) + (field == Field::Quantity ? 3 : 2);
    return result;
}

}  // namespace EntryRules
