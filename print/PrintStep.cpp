#include "print/PrintStep.h"

#include "invoice/DocumentChoices.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ReplaceFile.h"
#include "platform/Shell.h"
#include "print/PrintablePage.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>

const QString PrintStep::kOriginal = QStringLiteral("Оригинал / Original");
const QString PrintStep::kCopy = QStringLiteral("Копие / Copy");

PrintStep::PrintStep(PrintablePage& page, NumberCommitter& committer, QPrinter& printer)
    : page_(page), committer_(committer), printer_(printer) {}

QString PrintStep::fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker) {
    const QString prefix = documentType == DocumentChoices::kProforma ? QStringLiteral("EProform")
                                                                      : QStringLiteral("EInv");
    const QString suffix = marker == kCopy ? QStringLiteral("copy") : QString();
    return prefix + QStringLiteral("Firm") + QString::number(firmRecNo) + u'_' + number + u'_' +
           suffix + QStringLiteral(".bmp");
}

QString PrintStep::normalisedNumber(const QString& text) {
    const QString digits = text.trimmed();
    bool ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                               [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qulonglong value = ok ? digits.toULongLong(&ok) : 0;
    if (!ok)
        throw AppError(QStringLiteral("Номерът на документа \"%1\" не е цяло число").arg(text));
    return QString::number(value).rightJustified(10, u'0');
}

QString PrintStep::counterField(const QString& documentType) {
    return documentType == DocumentChoices::kProforma ? QStringLiteral("Проформа №")
                                                      : QStringLiteral("Фактура №");
}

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
    page_.setMarker(marker);
    page_.New();

    QWidget* sheet = page_.sheet();
    QImage capture(sheet->size(), QImage::Format_RGB32);
    capture.fill(Qt::white);
    sheet->render(&capture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage stored = PageImage::convert(capture, context.depth);
    page_.keepCapture(stored);

    const QString path = QDir(context.imageFolder)
                             .filePath(fileName(context.documentType, context.firmRecNo,
                                                page_.documentNumber(), marker));
    PageImage::writeBmp(stored, path);
    replaceFile(path.left(path.size() - 4) + QStringLiteral(".pdf"), pdfBytes(sheet));

    if (Dialogs::current().print(printer_))
        printImage(stored, printer_);
    Shell::current().printFile(path);

    if (!printedOnce_) {
        committer_.open();
        page_.setDocumentNumber(normalisedNumber(page_.documentNumber()));
        committer_.write(counterField(context.documentType), page_.documentNumber());
        committer_.close();
    }
    printedOnce_ = true;
}
