#include "gui/document/DocumentPage.h"

#include "core/document/FieldEditing.h"
#include "core/document/InvoiceRun.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/DocPageLayout.h"
#include "gui/document/PageArrangement.h"
#include "gui/document/PageButtonPictures.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/document/PageRule.h"
#include "gui/platform/Fonts.h"
#include "gui/platform/GridHeight.h"
#include "gui/platform/Shell.h"
#include "gui/registers/LogoFile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kMargin = 8;
constexpr int kButtonColumnWidth = 128 + 2 * kMargin;

using F = DocumentField;

}  // namespace

DocumentPage::DocumentPage(InvoiceRun& run, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run) {
    setObjectName(QStringLiteral("Doc"));
    setWindowTitle(QStringLiteral("Фактура"));
    setBackground(this, kScreenGrey);

    // The sheet is taller than most screens: the window scrolls over it.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    setBackground(scroll_->viewport(), kScreenGrey);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_, 1);
    // The page's own buttons stand beside the scrolled sheet, in view whatever part of the
    // sheet is shown and however narrow the window opens.
    buttonColumn_ = new QWidget(this);
    setBackground(buttonColumn_, kScreenGrey);
    buttonColumn_->setFixedWidth(kButtonColumnWidth);
    layout->addWidget(buttonColumn_);
    layout->addStretch();
    // It opens maximized (see setVisible); 926 × 549 is its size when the person restores it.
    setGeometry(81, 149, 926, 549);
    // The page's hundred-odd controls are made when the page is first needed, not with the
    // program: most runs show the menu long before the page.
    // Whatever changes the document (the lists of the line table screen at every keystroke,
    // a take, an edit) shows at once on the page.
    connect(&run_, &InvoiceRun::documentChanged, this, &DocumentPage::render);
}

void DocumentPage::build() {
    if (built_)
        return;
    built_ = true;
    canvas_ = new QWidget;
    setBackground(canvas_, kScreenGrey);
    DocPageLayout::build(*this, canvas_, buttonColumn_);
    // The column may be on screen already; children made afterwards are shown explicitly.
    printButton->show();
    newInvoiceButton->show();
    canvas_->setFixedSize(sheet->geometry().right() + 1 + kMargin,
                          sheet->geometry().bottom() + 1 + kMargin);
    scroll_->setWidget(canvas_);
    // No wider than the sheet, so that in a wide window the buttons stand right beside it.
    scroll_->setMaximumWidth(canvas_->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    fieldLabels_ = {titleLabel,
                    printMarkLabel,
                    numberLineLabel,
                    customerNameLabel,
                    customerNameEnLabel,
                    customerAddressLabel,
                    customerAddressEnLabel,
                    customerPersonLabel,
                    customerPersonEnLabel,
                    customerVatNumberLabel,
                    customerIdLabel,
                    supplierNameLabel,
                    supplierNameLine2Label,
                    supplierAddressLabel,
                    supplierAddressLine2Label,
                    supplierPersonLabel,
                    supplierPersonEnLabel,
                    supplierVatNumberLabel,
                    supplierIdLabel,
                    placeOfIssueLabel,
                    placeOfIssueEnLabel,
                    noteKindLabel,
                    noteReferenceLabel,
                    wordsLabel,
                    groundLabel,
                    newVehicleLabel,
                    taxEventDateLabel,
                    paymentDateLabel,
                    paymentWayLabel,
                    bankLabel,
                    ibanLabel,
                    bicLabel,
                    netHomeLabel,
                    netForeignLabel,
                    vatCaptionLabel,
                    vatHomeLabel,
                    vatForeignLabel,
                    payableHomeLabel,
                    payableForeignLabel,
                    recipientLabel,
                    recipientEnLabel,
                    issuerLabel,
                    issuerEnLabel};

    connectHandlers();
    // The blocks sized themselves to their contents as they were made.
    arrange();
    firstLayOut();
}

void DocumentPage::render() {
    if (!built_)
        return;  // the page shows the whole document when it is built
    const Document& d = run_.document();
    // Until the first composition the totals show the line table's currencies; drawing never
    // writes them into the document.
    const LineTable& table = run_.table();
    const bool fresh = !readOnly_ && !run_.composed();
    for (int i = 0; i < int(F::Count); ++i) {
        const QString shown = fresh ? d.shownText(F(i), table.homeCurrency.code, table.currencyCode)
                                    : d.shownText(F(i));
        if (fieldLabels_[i]->text() != shown)
            fieldLabels_[i]->setText(shown);
    }
    numberLabel->setText(d.number);
    if (d.logo != shownLogo_) {
        shownLogo_ = d.logo;
        logo->setPicture(LogoFile::storedLogo(d.logo));
    }
    renderArticles();
    renderNotes();
    makeRoomForAddedLines();
}

void DocumentPage::renderArticles() {
    const QList<QStringList>& rows = run_.document().articleRows;
    if (rows.isEmpty())
        return;  // nothing composed yet: the design's empty grid stays
    articleGrid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            articleGrid->setCell(column, row, rows[row][column]);
    // The caption rows stay fixed above the articles; alone they are plain rows.
    articleGrid->setFixedRows(rows.size() > 2 ? 2 : 0);
    fitGridHeight(articleGrid);
}

void DocumentPage::renderNotes() {
    const Document& d = run_.document();
    if (noteBlock->isVisibleTo(sheet) != d.noteShown) {
        noteBlock->setVisible(d.noteShown);
        noteGrid->setVisible(d.noteShown);
        ContentPanel::childChanged(noteGrid);
    }
    for (int row = 0; row < Document::kNoteRows; ++row)
        for (int column = 0; column < Document::kNoteColumns; ++column)
            if (noteGrid->cell(column, row) != d.noteCell(column, row))
                noteGrid->setCell(column, row, d.noteCell(column, row));
}

QWidget* DocumentPage::panelOf(const PageLabel* label) const {
    return label->parentWidget();
}

void DocumentPage::makeRoomForAddedLines() {
    const QList<DocumentField>& added = run_.document().linesAdded;
    for (; roomMade_ < added.size(); ++roomMade_) {
        const PageLabel* field = fieldLabel(added[roomMade_]);
        PageArrangement::moveDownBelow(panelOf(field), field->y(), FieldEditing::kLineRoom);
    }
}

void DocumentPage::showComposed() {
    build();
    render();
    ruleAboveSignatures->resize(ruleUnderArticles->width(), ruleAboveSignatures->height());
    titleLabel->move(sheet->width() / 2 - titleLabel->width() / 2, titleLabel->y());
    renderAndLayOut();
    arrange();
    show();
    raise();
    activateWindow();
}

void DocumentPage::setReadOnly() {
    build();
    readOnly_ = true;
    for (PageLabel* label : fieldLabels_) {
        disconnect(label, &PageLabel::clicked, this, nullptr);
        label->unsetCursor();
    }
    noteGrid->setTakesTyping(false);
    disconnect(noteGrid, &PageGrid::cellChanged, this, nullptr);
    printButton->setText(QStringLiteral("Отпечатай копие"));
    disconnect(newInvoiceButton, &QToolButton::clicked, this, nullptr);
    newInvoiceButton->setText(QStringLiteral("Запиши PDF"));
    newInvoiceButton->setIcon(PageButtonPictures::savePdf());
    connect(newInvoiceButton, &QToolButton::clicked, this, &DocumentPage::savePdfClicked);
}

void DocumentPage::connectHandlers() {
    connect(customerBlock, &ContentPanel::resized, this, &DocumentPage::customerBlockResized);
    connect(lowerBlock, &ContentPanel::resized, this, &DocumentPage::lowerBlockResized);
    connect(printButton, &QToolButton::clicked, this, &DocumentPage::printClicked);
    connect(newInvoiceButton, &QToolButton::clicked, this, guarded([this] { startNewInvoice(); }));

    const auto onClick = [this](DocumentField field, void (DocumentPage::*handler)(DocumentField)) {
        PageLabel* label = fieldLabel(field);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &PageLabel::clicked, this, guarded([this, field, handler] {
                    (this->*handler)(field);
                    run_.announceDocument();
                }));
    };
    for (F f : {F::CustomerName, F::CustomerNameEn, F::CustomerAddress, F::CustomerAddressEn,
                F::CustomerPerson, F::CustomerPersonEn})
        onClick(f, &DocumentPage::editCustomerLine);
    for (F f : {F::Words, F::Ground, F::NewVehicle})
        onClick(f, &DocumentPage::editLowerBlockLine);
    // Another line of these fields has only the room the fields under them make for it. The
    // words field has room of its own under it and keeps the page's lines, beside its two-line
    // caption.
    for (PageLabel* f :
         {customerNameLabel, customerNameEnLabel, customerAddressLabel, customerAddressEnLabel,
          customerPersonLabel, customerPersonEnLabel, groundLabel, newVehicleLabel})
        f->setLinePitch(FieldEditing::kLineRoom);
    for (F f : {F::CustomerVatNumber, F::CustomerId, F::PlaceOfIssue, F::PlaceOfIssueEn,
                F::TaxEventDate, F::PaymentDate, F::PaymentWay, F::Bank, F::Iban, F::Bic,
                F::Recipient, F::RecipientEn, F::Issuer, F::IssuerEn})
        onClick(f, &DocumentPage::editPlainField);
    numberLineLabel->setCursor(Qt::PointingHandCursor);
    noteReferenceLabel->setCursor(Qt::PointingHandCursor);
    connect(numberLineLabel, &PageLabel::clicked, this, guarded([this] {
                editNumberLine();
                run_.announceDocument();
            }));
    connect(noteReferenceLabel, &PageLabel::clicked, this, guarded([this] {
                editNoteReference();
                run_.announceDocument();
            }));

    // What is typed into the note table belongs to the document.
    // An issued document's table keeps the recorded texts: what was typed is put back.
    connect(noteGrid, &PageGrid::cellChanged, this,
            guarded([this](int column, int row, const QString& text) {
                if (row >= Document::kNoteRows || column >= Document::kNoteColumns)
                    return;
                if (run_.numberIssued())
                    QMetaObject::invokeMethod(
                        this, [this] { renderNotes(); }, Qt::QueuedConnection);
                run_.documentToEdit().setNoteCell(column, row, text);
            }));
}

void DocumentPage::firstLayOut() {
    renderAndLayOut();
}

void DocumentPage::customerBlockResized() {
    arrange();
}

void DocumentPage::lowerBlockResized() {
    arrange();
}

void DocumentPage::arrange() {
    PageArrangement::arrange(*this);
}

void DocumentPage::renderAndLayOut() {
    render();
    PageArrangement::layOut(*this);
}

void DocumentPage::startNewInvoice() {
    // A fresh run of this very program; this run ends without the menu's closing steps, so
    // the settings file stays as it was. Whether the new run started is not examined.
    Shell::current().startProgram(QCoreApplication::applicationFilePath(), {});
    QCoreApplication::exit(0);
}

void DocumentPage::editCustomerLine(DocumentField field) {
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.documentToEdit(), field, FieldEditing::kCustomerLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, Dialogs::current());
}

void DocumentPage::editLowerBlockLine(DocumentField field) {
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.documentToEdit(), field, FieldEditing::kLowerBlockLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, Dialogs::current());
}

void DocumentPage::editPlainField(DocumentField field) {
    FieldEditing::plainEdit(run_.documentToEdit(), field, Dialogs::current());
}

void DocumentPage::editNumberLine() {
    FieldEditing::EditNumberLine(run_.documentToEdit(), Dialogs::current());
}

void DocumentPage::editNoteReference() {
    FieldEditing::EditNoteReference(run_.documentToEdit(), Dialogs::current());
}

void DocumentPage::setVisible(bool visible) {
    // Maximized as it first opens, not when it is made: a window state makes the native window,
    // which would cost the program's start-up a trip to the display for a page not yet shown.
    if (visible && !openedBefore_) {
        openedBefore_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QWidget::setVisible(visible);
}

void DocumentPage::showEvent(QShowEvent* event) {
    build();
    QWidget::showEvent(event);
}

void DocumentPage::closeEvent(QCloseEvent* event) {
    emit pageClosed();
    QWidget::closeEvent(event);
}
