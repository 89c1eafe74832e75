#include "gui/print/IssuedDocumentViewer.h"

#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/platform/ReplaceFile.h"
#include "core/record/DocumentRecord.h"
#include "core/record/StoredPdf.h"
#include "gui/document/DocumentPage.h"
#include "gui/print/DocPrintablePage.h"
#include "gui/print/DocumentPaymentsWindow.h"
#include "gui/print/PrintStep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

IssuedDocumentViewer::IssuedDocumentViewer(const QString& registerFolder,
                                           const QString& imageFolder, Dialogs& dialogs,
                                           Shell& shell, QObject* parent)
    : QObject(parent),
      registerFolder_(registerFolder),
      imageFolder_(imageFolder),
      dialogs_(dialogs),
      shell_(shell),
      today_(QDate::currentDate()) {}

IssuedDocumentViewer::~IssuedDocumentViewer() {
    closePage();
}

void IssuedDocumentViewer::closePage() {
    printable_.reset();
    payments_ = nullptr;
    page_.reset();
}

void IssuedDocumentViewer::open(qint64 id) {
    const IssuedDocument issued = DocumentRecord(registerFolder_).load(id);
    // The number names the pictures of a copy: a record's number is digits, nothing else.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,20}$"));
    if (!digits.match(issued.number).hasMatch())
        throw AppError(QStringLiteral("Документ %1 в записа на издадените документи има номер "
                                      "\"%2\", който не е номер. Документът не е отворен.")
                           .arg(id)
                           .arg(issued.number));
    // A page makes room for the lines its fields took once: each document gets a fresh one.
    closePage();
    run_ = std::make_unique<InvoiceRun>(QFileInfo(registerFolder_).path());
    InvoiceRun& run = *run_;
    const Document& d = issued.document;
    run.settings().setLine(DocumentSettings::DocumentType, d.text(DocumentField::Title));
    // Every picture of this number of the firm belongs to this document: the record says so.
    QStringList pictures;
    for (const QString& marker : {PrintStep::kOriginal, PrintStep::kCopy}) {
        const QString bmp = QDir(imageFolder_)
                                .filePath(PrintStep::fileName(run.documentType(), issued.firmRecNo,
                                                              issued.number, marker));
        pictures << bmp << bmp.left(bmp.size() - 4) + QStringLiteral(".pdf");
    }
    run.openIssued(issued.number, issued.firmRecNo, pictures);
    pdfFile_ = StoredPdfPath(imageFolder_, issued.pdfFile).isEmpty() ? QString() : issued.pdfFile;
    number_ = issued.number;

    page_ = std::make_unique<DocumentPage>(run, dialogs_, shell_);
    page_->setReadOnly();
    // Given to the page once it is read-only, so that nothing re-marks its amounts.
    run.document() = d;
    page_->setWindowTitle(QStringLiteral("Издаден документ № %1").arg(issued.number));
    printable_ = std::make_unique<DocPrintablePage>(*page_);
    // The fields are white on paper: the page shows them as they were printed.
    printable_->whitenFillInLabels();
    connect(page_.get(), &DocumentPage::printClicked, this, guarded([this] { printCopy(); }));
    connect(page_.get(), &DocumentPage::savePdfClicked, this, guarded([this] { savePdf(); }));
    page_->showComposed();
    if (issued.kind == IssuedDocument::Kind::Invoice)
        showPayments(id);
}

void IssuedDocumentViewer::showPayments(qint64 id) {
    payments_ = new DocumentPaymentsWindow(registerFolder_, id, today_, dialogs_, page_.get());
    connect(payments_, &DocumentPaymentsWindow::paymentsChanged, this,
            &IssuedDocumentViewer::paymentsChanged);
    payments_->showPayments();
    payments_->show();
    // Beside the page, where the screen has room for it; else over the page's right edge.
    const QRect page = page_->frameGeometry();
    const QRect room = page_->screen()->availableGeometry();
    const int x = std::min(page.right() + 8, room.right() - payments_->frameGeometry().width());
    payments_->move(std::max(room.left(), x), std::max(room.top(), page.top()));
}

void IssuedDocumentViewer::refreshPayments() {
    if (payments_)
        payments_->showPayments();
}

void IssuedDocumentViewer::printCopy() {
    if (!page_)
        return;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintStep step(*printable_, *run_, *printer_, dialogs_, shell_);
    PrintStep::Context context;
    context.imageFolder = imageFolder_;
    step.run(PrintStep::kCopy, context);
}

void IssuedDocumentViewer::savePdf() {
    if (!page_)
        return;
    const std::optional<QString> path = dialogs_.saveFile(
        QStringLiteral("Запиши PDF"),
        QDir::home().filePath(pdfFile_.isEmpty() ? number_ + QStringLiteral(".pdf") : pdfFile_),
        QStringLiteral("PDF (*.pdf)"));
    if (!path)
        return;
    // The stored PDF is the page as it was printed; should it be gone, the page drawn again
    // from the record is the same page.
    QFile stored(QDir(imageFolder_).filePath(pdfFile_));
    const QByteArray bytes = !pdfFile_.isEmpty() && stored.open(QIODevice::ReadOnly)
                                 ? stored.readAll()
                                 : PrintStep::pdfBytes(page_->sheet());
    replaceExportedFile(*path, bytes);
}
