#pragma once

#include "core/document/Document.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// A document as it was issued: the whole document as printed, with what identifies it in the
// record of issued documents. Written once, at the document's first print; never changed.
struct IssuedDocument {
    // The kind the typed invoice names: one list of kinds for the page, the record and the
    // exports.
    using Kind = InvoiceFacts::Kind;
    enum class Series { Invoice, Proforma };  // the own firm's counter that numbered it

    int firmRecNo = 1;  // the own firm's record number
    Series series = Series::Invoice;
    QString number;  // as the counter keeps it: "0000000042"
    Kind kind = Kind::Invoice;
    QDate issueDate;          // the date of issue shown on the page
    QDateTime printedAt;      // when the first print stored it
    QString pictureFile;      // the stored BMP's file name, without a folder
    QString pdfFile;          // the stored PDF's file name, without a folder
    QString homeCurrency;     // "BGL" or "EUR", as the page marks the home amounts
    QString foreignCurrency;  // the foreign currency's code as the page marks it
    Document document;        // every field, row, total and word, as printed
};
