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

DocumentPage::DocumentPage(InvoiceRun& run, Dialogs& dialogs, Shell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run), dialogs_(dialogs), shell_(shell) {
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
    DocPageLayout::build(controls_, canvas_, buttonColumn_);
    // The column may be on screen already; children made afterwards are shown explicitly.
    controls_.printButton->show();
    controls_.newInvoiceButton->show();
    canvas_->setFixedSize(controls_.sheet->geometry().right() + 1 + kMargin,
                          controls_.sheet->geometry().bottom() + 1 + kMargin);
    scroll_->setWidget(canvas_);
    // No wider than the sheet, so that in a wide window the buttons stand right beside it.
    scroll_->setMaximumWidth(canvas_->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    fieldLabels_ = {controls_.titleLabel,
                    controls_.printMarkLabel,
                    controls_.numberLineLabel,
                    controls_.customerNameLabel,
                    controls_.customerNameEnLabel,
                    controls_.customerAddressLabel,
                    controls_.customerAddressEnLabel,
                    controls_.customerPersonLabel,
                    controls_.customerPersonEnLabel,
                    controls_.customerVatNumberLabel,
                    controls_.customerIdLabel,
                    controls_.supplierNameLabel,
                    controls_.supplierNameLine2Label,
                    controls_.supplierAddressLabel,
                    controls_.supplierAddressLine2Label,
                    controls_.supplierPersonLabel,
                    controls_.supplierPersonEnLabel,
                    controls_.supplierVatNumberLabel,
                    controls_.supplierIdLabel,
                    controls_.placeOfIssueLabel,
                    controls_.placeOfIssueEnLabel,
                    controls_.noteKindLabel,
                    controls_.noteReferenceLabel,
                    controls_.wordsLabel,
                    controls_.groundLabel,
                    controls_.newVehicleLabel,
                    controls_.taxEventDateLabel,
                    controls_.paymentDateLabel,
                    controls_.paymentWayLabel,
                    controls_.bankLabel,
                    controls_.ibanLabel,
                    controls_.bicLabel,
                    controls_.netHomeLabel,
                    controls_.netForeignLabel,
                    controls_.vatCaptionLabel,
                    controls_.vatHomeLabel,
                    controls_.vatForeignLabel,
                    controls_.payableHomeLabel,
                    controls_.payableForeignLabel,
                    controls_.recipientLabel,
                    controls_.recipientEnLabel,
                    controls_.issuerLabel,
                    controls_.issuerEnLabel};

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
    controls_.numberLabel->setText(d.number);
    if (d.logo != shownLogo_) {
        shownLogo_ = d.logo;
        controls_.logo->setPicture(LogoFile::storedLogo(d.logo));
    }
    renderArticles();
    renderNotes();
    makeRoomForAddedLines();
}

void DocumentPage::renderArticles() {
    const QList<QStringList>& rows = run_.document().articleRows;
    if (rows.isEmpty())
        return;  // nothing composed yet: the design's empty grid stays
    controls_.articleGrid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            controls_.articleGrid->setCell(column, row, rows[row][column]);
    // The caption rows stay fixed above the articles; alone they are plain rows.
    controls_.articleGrid->setFixedRows(rows.size() > 2 ? 2 : 0);
    fitGridHeight(controls_.articleGrid);
}

void DocumentPage::renderNotes() {
    const Document& d = run_.document();
    if (controls_.noteBlock->isVisibleTo(controls_.sheet) != d.noteShown) {
        controls_.noteBlock->setVisible(d.noteShown);
        controls_.noteGrid->setVisible(d.noteShown);
        ContentPanel::childChanged(controls_.noteGrid);
    }
    for (int row = 0; row < Document::kNoteRows; ++row)
        for (int column = 0; column < Document::kNoteColumns; ++column)
            if (controls_.noteGrid->cell(column, row) != d.noteCell(column, row))
                controls_.noteGrid->setCell(column, row, d.noteCell(column, row));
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
    controls_.ruleAboveSignatures->resize(controls_.ruleUnderArticles->width(),
                                          controls_.ruleAboveSignatures->height());
    controls_.titleLabel->move(controls_.sheet->width() / 2 - controls_.titleLabel->width() / 2,
                               controls_.titleLabel->y());
    // The document is rendered already: only the layout follows the title's new place.
    PageArrangement::layOut(controls_);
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
    controls_.noteGrid->setTakesTyping(false);
    disconnect(controls_.noteGrid, &PageGrid::cellChanged, this, nullptr);
    controls_.printButton->setText(QStringLiteral("Отпечатай копие"));
    disconnect(controls_.newInvoiceButton, &QToolButton::clicked, this, nullptr);
    controls_.newInvoiceButton->setText(QStringLiteral("Запиши PDF"));
    controls_.newInvoiceButton->setIcon(PageButtonPictures::savePdf());
    connect(controls_.newInvoiceButton, &QToolButton::clicked, this, &DocumentPage::savePdfClicked);
}

void DocumentPage::connectHandlers() {
    connect(controls_.customerBlock, &ContentPanel::resized, this,
            &DocumentPage::customerBlockResized);
    connect(controls_.lowerBlock, &ContentPanel::resized, this, &DocumentPage::lowerBlockResized);
    connect(controls_.printButton, &QToolButton::clicked, this, &DocumentPage::printClicked);
    connect(controls_.newInvoiceButton, &QToolButton::clicked, this,
            guarded([this] { startNewInvoice(); }));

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
    for (PageLabel* f : {controls_.customerNameLabel, controls_.customerNameEnLabel,
                         controls_.customerAddressLabel, controls_.customerAddressEnLabel,
                         controls_.customerPersonLabel, controls_.customerPersonEnLabel,
                         controls_.groundLabel, controls_.newVehicleLabel})
        f->setLinePitch(FieldEditing::kLineRoom);
    for (F f : {F::CustomerVatNumber, F::CustomerId, F::PlaceOfIssue, F::PlaceOfIssueEn,
                F::TaxEventDate, F::PaymentDate, F::PaymentWay, F::Bank, F::Iban, F::Bic,
                F::Recipient, F::RecipientEn, F::Issuer, F::IssuerEn})
        onClick(f, &DocumentPage::editPlainField);
    controls_.numberLineLabel->setCursor(Qt::PointingHandCursor);
    controls_.noteReferenceLabel->setCursor(Qt::PointingHandCursor);
    connect(controls_.numberLineLabel, &PageLabel::clicked, this, guarded([this] {
                editNumberLine();
                run_.announceDocument();
            }));
    connect(controls_.noteReferenceLabel, &PageLabel::clicked, this, guarded([this] {
                editNoteReference();
                run_.announceDocument();
            }));

    // What is typed into the note table belongs to the document.
    // An issued document's table keeps the recorded texts: what was typed is put back.
    connect(controls_.noteGrid, &PageGrid::cellChanged, this,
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
    PageArrangement::arrange(controls_);
}

void DocumentPage::renderAndLayOut() {
    render();
    PageArrangement::layOut(controls_);
}

void DocumentPage::startNewInvoice() {
    // A fresh run of this very program; this run ends without the menu's closing steps, so
    // the settings file stays as it was. Whether the new run started is not examined.
    shell_.startProgram(QCoreApplication::applicationFilePath(), {});
    QCoreApplication::exit(0);
}

void DocumentPage::editCustomerLine(DocumentField field) {
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.documentToEdit(), field, FieldEditing::kCustomerLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, dialogs_);
}

void DocumentPage::editLowerBlockLine(DocumentField field) {
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.documentToEdit(), field, FieldEditing::kLowerBlockLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, dialogs_);
}

void DocumentPage::editPlainField(DocumentField field) {
    FieldEditing::plainEdit(run_.documentToEdit(), field, dialogs_);
}

void DocumentPage::editNumberLine() {
    FieldEditing::EditNumberLine(run_.documentToEdit(), dialogs_);
}

void DocumentPage::editNoteReference() {
    FieldEditing::EditNoteReference(run_.documentToEdit(), dialogs_);
}

void DocumentPage::keepCapture(const QImage& capture) {
    controls_.capture->setPicture(capture);
}

void DocumentPage::focusArticleGrid() {
    build();
    controls_.articleGrid->setFocus();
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
