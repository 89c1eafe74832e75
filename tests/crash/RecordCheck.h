#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What the record of issued documents and the own firm's invoice counter hold in a start folder,
// read outside the program's engine, for the tests that issue from other processes. A start
// folder with "server.txt" is read on the server it names.
struct RecordCheck {
    QStringList integrity;        // "documents.db ok", … for each whole file; files only
    QList<qint64> numbers;        // every recorded invoice number of the first firm, ascending
    qint64 counter = -1;          // the first firm's invoice counter
    QStringList missingPictures;  // recorded pictures that are not in the pictures folder
    QList<qint64> withoutText;    // ids of recorded documents whose text is not recorded
    QString stock;                // the first goods record's stock, empty when there is none

    // Reads the start folder `start`, whose pictures are in its folder "pictures". A server that
    // cannot be read throws std::runtime_error: an empty answer would say nothing of the record.
    static RecordCheck of(const QString& start);
    // Whether the numbers are 1, 2, …, n without a gap or a double, and the counter is n.
    bool agrees() const;
};
