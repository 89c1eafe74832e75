/*
 * Prints one copy of a composed document: it captures the page sheet, stores it as a BMP image and
 * a PDF under a name built from type, firm, number and marker, then prints the image. On a
 * document's first print the pictures are stored within the number commit and restored or removed
 * if that fails. Later prints may replace only pictures this run stored. A change of number after
 * printing makes the run start a new document before the pictures are named.
 */
#include "print/PrintStep.h"

#include "document/DocumentNumber.h"
#include "document/InvoiceRun.h"
#include "invoice/DocumentChoices.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ReplaceFile.h"
#include "platform/Shell.h"
#include "print/NumberCommit.h"
#include "print/PrintablePage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

const QString PrintStep::kOriginal = QStringLiteral("Оригинал / Original");
const QString PrintStep::kCopy = QStringLiteral("Копие / Copy");

PrintStep::PrintStep(PrintablePage& page, InvoiceRun& run, QPrinter& printer)
    : page_(page), run_(run), printer_(printer) {}

bool PrintStep::printedOnce() const {
    return run_.numberIssued;
}

// Example: an invoice of firm 3, number "0000000042", marked kCopy gives
// "EInvFirm3_0000000042_copy.bmp"; marked kOriginal it gives "EInvFirm3_0000000042_.bmp", keeping
// the trailing underscore.
QString PrintStep::fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker) {
    const QString prefix = documentType == DocumentChoices::kProforma ? QStringLiteral("EProform")
                                                                      : QStringLiteral("EInv");
    const QString suffix = marker == kCopy ? QStringLiteral("copy") : QString();
    return prefix + QStringLiteral("Firm") + QString::number(firmRecNo) + u'_' + number + u'_' +
           suffix + QStringLiteral(".bmp");
}

// The image is drawn across the full page height and from 1% of the width to the right edge: on a
// 4960-pixel-wide page it starts at 49.
void PrintStep::printImage(const QImage& image, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Принтерът не може да започне печат"));
    const int width = printer.width();
    const int height = printer.height();
    const int left = int(width * 0.01);
    painter.drawImage(QRect(left, 0, width - left, height), image);
    painter.end();
}

// Renders the sheet into an in-memory A4 PDF at 300 dpi, scaled so the sheet's width fills the
// page; the inner scope ends the painter and the writer before the bytes are returned.
QByteArray PrintStep::pdfBytes(QWidget* sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(300);
        pdf.setTitle(sheet->window()->windowTitle());
        QPainter painter(&pdf);
        const qreal scale = qreal(pdf.width()) / sheet->width();
        painter.scale(scale, scale);
        sheet->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return bytes;
}

void PrintStep::run(const QString& marker, const Context& context) {
    page_.focusGrid();
    page_.whitenFillInLabels();
    printer_.setPageOrientation(QPageLayout::Portrait);
    Document& document = run_.document();
    // The marker is printed on the document itself, so originals and copies differ on paper as
    // well as in file name.
    document.setText(DocumentField::PrintMark, marker);
    run_.announceDocument();
    page_.New();

    // The number is normalised before it is compared with the issued one and used in the file
    // names.
    const QString number = DocumentNumber::normalised(document.number);
    // A number typed on the page after the print makes another document, issued anew.
    if (run_.numberIssued && number != run_.issuedNumber)
        run_.startNewDocument(run_.issuedNumber);
    const QString path =
        QDir(context.imageFolder)
            .filePath(fileName(run_.documentType(), run_.firmRecNo, number, marker));
    // The PDF sits beside the BMP with the same name: the last four characters ".bmp" become
    // ".pdf".
    const QString pdfPath = path.left(path.size() - 4) + QStringLiteral(".pdf");
    QWidget* sheet = page_.sheet();
    QImage capture(sheet->size(), QImage::Format_RGB32);
    // The capture is filled white first, so any area the sheet does not paint stays white in the
    // stored image.
    capture.fill(Qt::white);
    sheet->render(&capture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage stored = PageImage::convert(capture, context.depth);
    page_.keepCapture(stored);
    const QByteArray bmp = PageImage::bmpBytes(stored);
    const QByteArray pdf = pdfBytes(sheet);
    // The folder is made before any picture is written; if it cannot be made the print stops with
    // AppError.
    if (!QDir().mkpath(context.imageFolder))
        throw AppError(QStringLiteral("Папката \"%1\" за съхранените документи не може да бъде "
                                      "създадена. Документът не е отпечатан.")
                           .arg(QDir::toNativeSeparators(context.imageFolder)));

    const auto storePictures = [&] {
        replaceFile(path, bmp);
        run_.storedPictures << path;
        replaceFile(pdfPath, pdf);
        run_.storedPictures << pdfPath;
    };
    // A citation warning, when there is one, can still cancel here, before anything is issued or
    // stored.
    if (!run_.numberIssued) {
        if (const std::optional<QString> warning = CitationWarning(run_))
            if (!Dialogs::current().question(*warning))
                return;
        // The number is issued, the document recorded and its pictures stored in one
        // transaction, before anything is printed: no picture is kept under a number another
        // run has issued, and no document is printed that the record does not hold. Pictures
        // under a number that is still free are what a print cut off before its commit left.
        // When the transaction fails after the pictures were stored, they are taken back.
        std::vector<std::pair<QString, std::optional<QByteArray>>> before;
        // Each file's earlier content is read, or nullopt when it cannot be opened, so a failed
        // commit can put it back.
        for (const QString& file : {path, pdfPath}) {
            QFile old(file);
            before.emplace_back(file, old.open(QIODevice::ReadOnly)
                                          ? std::optional<QByteArray>(old.readAll())
                                          : std::nullopt);
        }
        try {
            CommitNumber(run_, QFileInfo(path).fileName(), QFileInfo(pdfPath).fileName(),
                         storePictures);
        } catch (...) {
            for (const auto& [file, bytes] : before) {
                // Only files this run already stored are put back: earlier bytes are rewritten,
                // files that did not exist are removed; then the error goes on.
                if (!run_.storedPictures.removeOne(file))
                    continue;
                if (bytes)
                    replaceFile(file, *bytes);
                else
                    QFile::remove(file);
            }
            throw;
        }
    } else {
        // A stored picture is the record of a document that was issued: a later print may
        // replace this document's own, never another's.
        for (const QString& file : {path, pdfPath})
            if (QFileInfo::exists(file) && !run_.storedPictures.contains(file))
                throw AppError(QStringLiteral("Документ с номер %1 вече е съхранен като \"%2\" и "
                                              "няма да бъде заменен. Документът не е отпечатан; "
                                              "съставете го отново или сменете номера му.")
                                   .arg(number, QDir::toNativeSeparators(file)));
        storePictures();
    }
    run_.announceDocument();

    // The image goes to the printer only when the print dialog is accepted; the stored BMP is
    // passed to the shell's print either way.
    if (Dialogs::current().print(printer_))
        printImage(stored, printer_);
    Shell::current().printFile(path);
}
