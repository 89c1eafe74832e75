#pragma once

#include <QString>
#include <array>

// One row of the line table: eight text cells. Article rows carry the number, the first
// description line, the measure, the quantity, the unit prices and the values in leva and in the
// foreign currency; continuation rows carry only a description line; caption rows the captions.
struct InvoiceLine {
    enum Column {
        Number,
        Description,
        Measure,
        Quantity,
        UnitPrice,
        UnitPriceForeign,
        Value,
        ValueForeign,
        ColumnCount
    };

    std::array<QString, ColumnCount> cells;

    QString& operator[](int column) { return cells[std::size_t(column)]; }
    const QString& operator[](int column) const { return cells[std::size_t(column)]; }
    bool isEmpty() const;
};
