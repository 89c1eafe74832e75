#pragma once

#include "core/record/IssueOutcome.h"

#include <QByteArray>
#include <QString>
#include <functional>

class Dialogs;
class InvoiceRun;

// The page of a document as it is stored: a bitmap and a PDF beside it.
struct PagePictures {
    QByteArray bitmap;
    QByteArray pdf;
};

// The stored bitmap's name: "EInvFirm1_0000000042_.bmp", "EProformFirm1_0000000042_copy.bmp".
QString PictureFileName(const QString& documentType, int firmRecNo, const QString& number,
                        const QString& marker);
// The marks a printed document carries.
inline const QString kOriginalMark = QStringLiteral("Оригинал / Original");
inline const QString kCopyMark = QStringLiteral("Копие / Copy");

// Issues the run's composed document as an original or a copy, asking through `dialogs`:
// checks it, runs `prepare` (the page made ready for printing), marks it, has `capture` draw
// its pictures, and on its first print issues the
// number, records the document, sells its stock, links it into the chain and stores its
// pictures in `imageFolder` in one transaction. A failure takes back whatever it wrote. A
// document issued before gets its pictures stored again, never over another document's.
IssueOutcome IssueDocument(InvoiceRun& run, const QString& marker, const QString& imageFolder,
                           const std::function<PagePictures()>& capture, Dialogs& dialogs,
                           const std::function<void()>& prepare = {});
