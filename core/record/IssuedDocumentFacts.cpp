/*
 * Derives the facts that identify an issued document from its composed page and builds the
 * IssuedDocument stored for it. The issue date and the cited invoice are read back from the text
 * printed after fixed marks on the page. The series comes from the run's document type, while the
 * kind comes from what the document shows.
 */
#include "core/record/IssuedDocumentFacts.h"

#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/document/ShortDate.h"
#include "core/invoice/DocumentChoices.h"

namespace IssuedDocumentFacts {
namespace {

const QString kDateMark = QStringLiteral("Дата(Date):");
const QString kInvoiceMark = QStringLiteral("to invoice No:");

}  // namespace

IssuedDocument::Kind kindOf(const Document& document) {
    return document.kindShown();
}

IssuedDocument::Series seriesOf(const QString& documentType) {
    return documentType == DocumentChoices::kProforma ? IssuedDocument::Series::Proforma
                                                      : IssuedDocument::Series::Invoice;
}

QString issueDateText(const Document& document) {
    const QString line = document.text(DocumentField::NumberLine);
    // Without the date mark the text is empty, and issueDate then yields a null QDate.
    const qsizetype at = line.indexOf(kDateMark);
    return at < 0 ? QString() : line.mid(at + kDateMark.size()).trimmed();
}

QDate issueDate(const Document& document) {
    return ShortDate::read(issueDateText(document)).value_or(QDate());
}

QString citedInvoice(const Document& document) {
    const IssuedDocument::Kind kind = kindOf(document);
    if (kind != IssuedDocument::Kind::CreditNote && kind != IssuedDocument::Kind::DebitNote)
        return {};
    const QString line = document.text(DocumentField::NoteReference);
    const qsizetype at = line.indexOf(kInvoiceMark);
    // Text after the mark is taken as the number; a missing mark leaves it empty, so no invoice is
    // cited.
    const QString number = at < 0 ? QString() : line.mid(at + kInvoiceMark.size()).trimmed();
    // A number past what a counter can hold cites no invoice the firm can have issued.
    bool fits = false;
    // toULongLong runs only for a whole number, so fits stays false otherwise. A number too long
    // for unsigned long long also fails, giving an empty citation.
    if (DocumentNumber::isWholeNumber(number))
        number.toULongLong(&fits);
    return fits ? DocumentNumber::normalised(number) : QString();
}

IssuedDocument of(const InvoiceRun& run, const QString& pictureFile, const QString& pdfFile,
                  const QDateTime& printedAt) {
    const Document& d = run.document();
    IssuedDocument issued;
    issued.firmRecNo = run.firmRecNo;
    issued.series = seriesOf(run.documentType());
    // The number is stored normalised, in the counter's form, whatever the page shows.
    issued.number = DocumentNumber::normalised(d.number);
    issued.kind = kindOf(d);
    issued.issueDate = issueDate(d);
    issued.printedAt = printedAt;
    issued.pictureFile = pictureFile;
    issued.pdfFile = pdfFile;
    issued.homeCurrency = d.homeMark;
    issued.foreignCurrency = d.foreignMark;
    // The whole document is copied into the record, so later edits to the run do not alter it.
    issued.document = d;
    return issued;
}

}  // namespace IssuedDocumentFacts
