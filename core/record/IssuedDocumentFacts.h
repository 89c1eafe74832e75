#pragma once

#include "core/record/IssuedDocument.h"

class InvoiceRun;

// What the record of issued documents reads off a document: its kind and series, its date of
// issue, the invoice a note cites, and the whole issued document of a run.
namespace IssuedDocumentFacts {

IssuedDocument::Kind kindOf(const Document& document);
IssuedDocument::Series seriesOf(const QString& documentType);

// The date part of the number line, as typed or composed: "14.03.2007".
QString issueDateText(const Document& document);
// That date read as day, month and year; invalid when it is not one.
QDate issueDate(const Document& document);

// The invoice number a credit or debit note cites in its reference line, as the counter keeps
// it ("0000000042"); empty when the document is no note or cites no whole number a counter
// can hold.
QString citedInvoice(const Document& document);

// The run's document as it is issued now, with the names of its stored pictures.
IssuedDocument of(const InvoiceRun& run, const QString& pictureFile, const QString& pdfFile,
                  const QDateTime& printedAt);

}  // namespace IssuedDocumentFacts
