#pragma once

#include <QString>

// An article of the line table that came from the goods register: which row of the table it is
// and which goods record it was taken from. The stock is reduced by the quantity printed in that
// row when an invoice is first printed; the take only checks it.
struct GoodsTaken {
    int row = 0;          // the article's row in the line table
    qint64 recordId = 0;  // the goods record's row id when it was taken
    // The record's number and description when it was taken: the record is found by them
    // should its row id have moved.
    QString partNumber;
    QString description;
};
