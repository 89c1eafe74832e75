#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one writer of the CSV files the program makes (the sales ledger, what is owed). A text
// cell can neither start a formula nor break out of its column, whichever list separator the
// spreadsheet opening the file uses: a text starting with "=", "+", "-", "@", a tab or a
// carriage return gets a leading "'", and one holding ",", ";", a quote or a line end is
// quoted. An amount stays a number when it is one.
class CsvWriter {
public:
    struct Format {
        QString lineEnd = QStringLiteral("\n");
        // The byte order mark lets spreadsheet programs see UTF-8 at once.
        bool byteOrderMark = false;
    };
    explicit CsvWriter(Format format) : format_(std::move(format)) {}

    // Adds a text cell to the current row.
    CsvWriter& text(const QString& text);
    // Adds a number: digits with one "." and a leading "-" at most; anything else is written
    // as a text.
    CsvWriter& number(const QString& number);
    // Ends the current row.
    void endRow();
    // A row of text cells, ended.
    void textRow(const QStringList& texts);

    QByteArray bytes() const;

private:
    Format format_;
    QStringList lines_;
    QStringList cells_;
};
