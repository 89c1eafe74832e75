/*
 * Defines the placeholder texts the entry fields start with and splits a description into its
 * lines.
 */
#include "core/invoice/ArticleEntry.h"

#include <QRegularExpression>

const QString ArticleEntry::kPartNumberPlaceholder = QStringLiteral("Пор. №");
const QString ArticleEntry::kDescriptionPlaceholder = QStringLiteral("Въведи тук Стока/Услуга");
const QString ArticleEntry::kMeasurePlaceholder = QStringLiteral("Мярка");
const QString ArticleEntry::kQuantityPlaceholder = QStringLiteral("К-во");
const QString ArticleEntry::kUnitPricePlaceholder = QStringLiteral("Стойност");

QStringList ArticleEntry::descriptionLines() const {
    if (description.isEmpty())
        return {};
    // "\r\n" is listed first in the alternation, so a CRLF counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = description.split(lineBreak);
    // Only one trailing empty element is removed: "a\n" gives ["a"], but "a\n\n" gives ["a", ""].
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
