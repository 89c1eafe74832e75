#include "gui/print/PrintStep.h"

#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "gui/platform/Shell.h"

#include "core/record/IssueDocument.h"
#include "gui/print/PrintablePage.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

const QString PrintStep::kOriginal = kOriginalMark;
const QString PrintStep::kCopy = kCopyMark;

PrintStep::PrintStep(PrintablePage& page, InvoiceRun& run, QPrinter& printer, Dialogs& dialogs,
                     Shell& shell)
    : page_(page), run_(run), printer_(printer), dialogs_(dialogs), shell_(shell) {}

bool PrintStep::printedOnce() const {
    return run_.numberIssued();
}

QString PrintStep::fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker) {
    return PictureFileName(documentType, firmRecNo, number, marker);
}

void PrintStep::drawSheet(QWidget* sheet, QPainter& painter, const QSize& area) {
    // One scale for both directions, so that the page is never squeezed: it fills the width of
    // the A4 sheet and a little less than its height.
    const qreal scale =
        std::min(qreal(area.width()) / sheet->width(), qreal(area.height()) / sheet->height());
    painter.scale(scale, scale);
    if (painter.device()->devType() != QInternal::Printer) {
        sheet->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return;
    }
    // Qt renders a widget for a printer through a bitmap at the screen's resolution; recorded
    // as a picture first, the sheet reaches the printer as drawing commands, its text as text.
    QPicture page;
    {
        QPainter recorder(&page);
        sheet->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // A picture is played at the device's resolution over its own: undo that, the scale above
    // already fits the sheet to the page.
    painter.scale(qreal(page.logicalDpiX()) / painter.device()->logicalDpiX(),
                  qreal(page.logicalDpiY()) / painter.device()->logicalDpiY());
    painter.drawPicture(0, 0, page);
}

void PrintStep::printSheet(QWidget* sheet, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Принтерът не може да започне печат"));
    drawSheet(sheet, painter, QSize(printer.width(), printer.height()));
    painter.end();
}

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
        drawSheet(sheet, painter, QSize(pdf.width(), pdf.height()));
    }
    return bytes;
}

void PrintStep::run(const QString& marker, const Context& context) {
    // The page is touched only once the document passed its checks.
    bool whitened = false;
    const auto restore = qScopeGuard([&] {
        if (whitened)
            page_.restoreFillInLabels();
    });
    const auto prepare = [&] {
        page_.focusGrid();
        // White for the capture, the PDF and the printer only: the page on screen keeps its
        // fill-in colours.
        page_.whitenFillInLabels();
        whitened = true;
        printer_.setPageOrientation(QPageLayout::Portrait);
    };
    // The page makes its controls when it is first composed: the sheet is asked for after that.
    QWidget* sheet = nullptr;
    const auto capture = [&] {
        page_.New();
        sheet = page_.sheet();
        QImage shot(sheet->size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        sheet->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage stored = PageImage::convert(shot, context.depth);
        page_.keepCapture(stored);
        return PagePictures{PageImage::bmpBytes(stored), pdfBytes(sheet)};
    };
    const IssueOutcome outcome =
        IssueDocument(run_, marker, context.imageFolder, capture, dialogs_, prepare);
    if (outcome.result == IssueOutcome::Result::Refused ||
        outcome.result == IssueOutcome::Result::Failed)
        throw AppError(outcome.reason);
    if (!outcome.printable())
        return;
    if (dialogs_.print(printer_))
        printSheet(sheet ? sheet : page_.sheet(), printer_);
    shell_.printFile(outcome.picturePath);
}
