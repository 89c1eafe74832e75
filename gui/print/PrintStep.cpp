#include "gui/print/PrintStep.h"

#include "core/document/InvoiceRun.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ReplaceFile.h"
#include "core/platform/StartFolder.h"
#include "gui/platform/Shell.h"

#include "core/record/IssueChecks.h"
#include "core/record/NumberCommit.h"
#include "gui/print/PrintablePage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

const QString PrintStep::kOriginal = QStringLiteral("Оригинал / Original");
const QString PrintStep::kCopy = QStringLiteral("Копие / Copy");

PrintStep::PrintStep(PrintablePage& page, InvoiceRun& run, QPrinter& printer, Dialogs& dialogs,
                     Shell& shell)
    : page_(page), run_(run), printer_(printer), dialogs_(dialogs), shell_(shell) {}

bool PrintStep::printedOnce() const {
    return run_.numberIssued();
}

QString PrintStep::fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker) {
    const QString prefix = documentType == DocumentChoices::kProforma ? QStringLiteral("EProform")
                                                                      : QStringLiteral("EInv");
    const QString suffix = marker == kCopy ? QStringLiteral("copy") : QString();
    return prefix + QStringLiteral("Firm") + QString::number(firmRecNo) + u'_' + number + u'_' +
           suffix + QStringLiteral(".bmp");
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
    // A document that is not one to issue stops here, before anything is marked or written.
    if (!run_.numberIssued()) {
        IssueChecks::refuseEmptyDocument(run_.document());
        if (const std::optional<QString> question =
                IssueChecks::rowsDisagreeQuestion(run_.document()))
            if (!dialogs_.question(*question))
                return;
        if (const std::optional<QString> question =
                IssueChecks::unknownGroundQuestion(run_.document()))
            if (!dialogs_.question(*question))
                return;
    }
    page_.focusGrid();
    // White for the capture and the PDF only: the page on screen keeps its fill-in colours.
    page_.whitenFillInLabels();
    const auto restore = qScopeGuard([this] { page_.restoreFillInLabels(); });
    printer_.setPageOrientation(QPageLayout::Portrait);
    Document& document = run_.document();
    document.enter(DocumentField::PrintMark, marker);
    // A document printed without composing carries the currencies its page showed.
    if (!document.amountsMarked)
        document.markAmounts(run_.table().homeCurrency.code, run_.table().currencyCode);
    run_.announceDocument();
    page_.New();

    const QString number = NumberToPrint(run_);
    // An issued document's pictures keep its own type: a list changed after the issue is for
    // the next document.
    const QString type =
        run_.numberIssued() ? document.text(DocumentField::Title) : run_.documentType();
    const QString path =
        QDir(context.imageFolder).filePath(fileName(type, run_.firmRecNo, number, marker));
    const QString pdfPath = path.left(path.size() - 4) + QStringLiteral(".pdf");
    QWidget* sheet = page_.sheet();
    QImage capture(sheet->size(), QImage::Format_RGB32);
    capture.fill(Qt::white);
    sheet->render(&capture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage stored = PageImage::convert(capture, context.depth);
    page_.keepCapture(stored);
    const QByteArray bmp = PageImage::bmpBytes(stored);
    const QByteArray pdf = pdfBytes(sheet);
    if (!makeOwnFolder(context.imageFolder))
        throw AppError(QStringLiteral("Папката \"%1\" за съхранените документи не може да бъде "
                                      "създадена. Документът не е отпечатан.")
                           .arg(QDir::toNativeSeparators(context.imageFolder)));

    const auto storePictures = [&] {
        replaceFile(path, bmp);
        run_.pictureStored(path);
        replaceFile(pdfPath, pdf);
        run_.pictureStored(pdfPath);
    };
    if (!run_.numberIssued()) {
        if (const std::optional<QString> warning = CitationWarning(run_))
            if (!dialogs_.question(*warning))
                return;
        // The number is issued, the document recorded and its pictures stored in one
        // transaction, before anything is printed: no picture is kept under a number another
        // run has issued, and no document is printed that the record does not hold. Pictures
        // under a number that is still free are what a print cut off before its commit left.
        // When the transaction fails after the pictures were stored, they are taken back.
        std::vector<std::pair<QString, std::optional<QByteArray>>> before;
        for (const QString& file : {path, pdfPath}) {
            QFile old(file);
            before.emplace_back(file, old.open(QIODevice::ReadOnly)
                                          ? std::optional<QByteArray>(old.readAll())
                                          : std::nullopt);
        }
        const auto takeBackPictures = [&] {
            for (const auto& [file, bytes] : before) {
                if (!run_.pictureTakenBack(file))
                    continue;
                if (bytes)
                    replaceFile(file, *bytes);
                else
                    QFile::remove(file);
            }
        };
        try {
            CommitNumber(run_, QFileInfo(path).fileName(), QFileInfo(pdfPath).fileName(), dialogs_,
                         storePictures);
        } catch (const AppError& e) {
            takeBackPictures();
            // A failed issue leaves nothing behind; the person must know that nothing went to
            // the printer and the number is still free, also when the server went away.
            if (e.message().contains(QStringLiteral("не е отпечатан")))
                throw;
            throw AppError(e.message().trimmed() +
                           QStringLiteral(" Документът не е отпечатан и номерът %1 не е издаден.")
                               .arg(number));
        } catch (...) {
            takeBackPictures();
            throw;
        }
    } else {
        // A stored picture is the record of a document that was issued: a later print may
        // replace this document's own, never another's.
        for (const QString& file : {path, pdfPath})
            if (QFileInfo::exists(file) && !run_.storedPictures().contains(file))
                throw AppError(QStringLiteral("Документ с номер %1 вече е съхранен като \"%2\" и "
                                              "няма да бъде заменен. Документът не е отпечатан; "
                                              "съставете го отново или сменете номера му.")
                                   .arg(number, QDir::toNativeSeparators(file)));
        storePictures();
    }
    run_.announceDocument();

    if (dialogs_.print(printer_))
        printSheet(sheet, printer_);
    shell_.printFile(path);
}
