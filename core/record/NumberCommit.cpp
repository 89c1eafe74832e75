/*
 * Decides which number a print carries, issues it into the record at the first print, and warns
 * before a note's first print when the invoice it cites is not on record. CommitNumber calls
 * NumberToPrint before it checks whether the number is issued, so a number changed after the print
 * is handled as a new document before that check.
 */
#include "core/record/NumberCommit.h"

#include "core/document/ComposeDocument.h"
#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/record/DocumentRecord.h"
#include "core/record/EuroChangeover.h"
#include "core/record/IssuedDocumentFacts.h"

#include <QDateTime>

QString NumberToPrint(InvoiceRun& run) {
    const QString number = DocumentNumber::normalised(run.document().number);
    // Only a number that differs from the issued one starts a new document; printing the same
    // number again leaves the run issued, and CommitNumber then returns.
    if (run.numberIssued() && number != run.issuedNumber())
        run.startNewDocument(run.issuedNumber());
    return number;
}

void CommitNumber(InvoiceRun& run, const QString& pictureFile, const QString& pdfFile,
                  Dialogs& dialogs, const std::function<void()>& storePictures) {
    const QString number = NumberToPrint(run);
    if (run.numberIssued())
        return;
    // The euro check runs before the record is opened, so a refusal there comes before anything of
    // this issue is written.
    RefuseLevaAfterTheEuro(run, dialogs);
    // The normalised number goes onto the document before its facts are taken, so the record
    // stores that form.
    run.document().number = number;
    const IssuedDocument issued =
        IssuedDocumentFacts::of(run, pictureFile, pdfFile, QDateTime::currentDateTime());
    DocumentRecord record(run.registerFolder());
    record.issue(issued, CounterField(run.documentType()), run.counterRead(), storePictures);
    // The run is marked issued only after record.issue returns, so a failed issue leaves it
    // unissued for another try.
    run.numberWasIssued(number);
}

std::optional<QString> CitationWarning(const InvoiceRun& run) {
    const Document& d = run.document();
    const IssuedDocument::Kind kind = IssuedDocumentFacts::kindOf(d);
    if (run.numberIssued() ||
        (kind != IssuedDocument::Kind::CreditNote && kind != IssuedDocument::Kind::DebitNote))
        return std::nullopt;
    const QString cited = IssuedDocumentFacts::citedInvoice(d);
    const QString note = d.text(DocumentField::NoteKind);
    if (cited.isEmpty())
        return QStringLiteral("%1 не посочва номер на фактура. Да бъде ли отпечатано все пак?")
            .arg(note);
    const DocumentRecord record(run.registerFolder());
    // The cited invoice is looked up only in the invoice series of the run's own firm.
    if (record.find(run.firmRecNo, IssuedDocument::Series::Invoice, cited))
        return std::nullopt;
    return QStringLiteral(
               "%1 се отнася за фактура № %2, а такава фактура на фирмата не е "
               "издадена с програмата. Да бъде ли отпечатано все пак?")
        .arg(note, cited);
}
