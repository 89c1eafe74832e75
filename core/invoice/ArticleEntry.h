#pragma once

#include <QString>
#include <QStringList>

// The five fields through which one article enters the line table. Each holds its placeholder
// while nothing has been put in; the placeholders of the quantity and the unit price count as
// "not filled in", the others are taken like any text.
struct ArticleEntry {
    static const QString kPartNumberPlaceholder;
    static const QString kDescriptionPlaceholder;
    static const QString kMeasurePlaceholder;
    static const QString kQuantityPlaceholder;
    static const QString kUnitPricePlaceholder;

    QString partNumber = kPartNumberPlaceholder;
    QString description = kDescriptionPlaceholder;  // lines separated by line breaks
    QString measure = kMeasurePlaceholder;
    QString quantity = kQuantityPlaceholder;
    QString unitPrice = kUnitPricePlaceholder;

    void reset() { *this = ArticleEntry{}; }

    // The description's lines; a line break at the very end makes no empty last line.
    QStringList descriptionLines() const;
};
