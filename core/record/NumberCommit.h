#pragma once

#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class InvoiceRun;

// The page's number, normalised. A number typed on the page after the print makes another
// document, issued anew: the run starts it here.
QString NumberToPrint(InvoiceRun& run);

// Issues the composed document at its first print: in one transaction over the record of
// issued documents and the own firm's counter of the document type, refuses a number the
// record holds or the counter has reached (AppError naming it; nothing written), runs
// `storePictures` under the write lock, stores the document in the record with the names of its
// pictures and writes its number into the counter. Does nothing once the document's number is
// issued; a number typed on the page after the print makes a new document, issued anew. A leva
// document dated from the euro's day on is refused, asking through `dialogs` first whether the
// start folder turns to the euro.
void CommitNumber(InvoiceRun& run, const QString& pictureFile, const QString& pdfFile,
                  Dialogs& dialogs, const std::function<void()>& storePictures = {});

// The warning a credit or debit note gets before its first print when the invoice its
// reference cites is not in the record for the own firm; nothing for any other document, for a
// note that cites an issued invoice, or once the number is issued.
std::optional<QString> CitationWarning(const InvoiceRun& run);
