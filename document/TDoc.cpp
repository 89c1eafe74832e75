/*
 * Builds the document window: a maximised, scrolled canvas holding the sheet that DocPageLayout
 * makes. It maps each document field to its label and wires the clicks and the run's signals.
 * render copies the run's document into the widgets, writing only what differs, and then opens
 * room under fields that gained lines. NewExecute and ResizedExecute redo the layout. setReadOnly
 * swaps the edit wiring for the copy and PDF actions.
 */
#include "document/TDoc.h"

#include "document/ContentPanel.h"
#include "document/DocPageLayout.h"
#include "document/FieldEditing.h"
#include "document/InvoiceRun.h"
#include "document/PageArrangement.h"
#include "document/PageButtonPictures.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "document/PageRule.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/GridHeight.h"
#include "platform/Shell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFontMetrics>

namespace {

const QColor kWindowGrey(223, 223, 223);
constexpr int kMargin = 8;

using F = DocumentField;

}  // namespace

TDoc::TDoc(InvoiceRun& run, QWidget* parent) : QWidget(parent, Qt::Window), run_(run) {
    setObjectName(QStringLiteral("Doc"));
    setWindowTitle(QStringLiteral("Фактура"));
    setBackground(this, kWindowGrey);

    // The sheet is taller than most screens: the window scrolls over it.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    setBackground(scroll_->viewport(), kWindowGrey);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    canvas_ = new QWidget;
    setBackground(canvas_, kWindowGrey);
    DocPageLayout::build(*this, canvas_);
    // The canvas is sized from SpeedButton1 and Panel1, so it must follow build, which creates
    // them. geometry().right() is the last pixel, hence the + 1 before the margin.
    canvas_->setFixedSize(SpeedButton1->geometry().right() + 1 + kMargin,
                          Panel1->geometry().bottom() + 1 + kMargin);
    scroll_->setWidget(canvas_);

    // The order follows DocumentField's numbering: render and fieldLabel index this array by a
    // field's value, so entry i shows field F(i).
    fieldLabels_ = {Label1,  Label8,  Label15, Label33, Label23, Label29, Label26, Label30,
                    Label67, Label34, Label65, Label46, Label63, Label47, Label54, Label49,
                    Label68, Label11, Label10, Label16, Label70, Label21, Label22, Label18,
                    Label19, Label55, Label57, Label40, Label37, Label38, Label39, Label53,
                    Label5,  Label59, Label2,  Label7,  Label60, Label3,  Label61, Label35,
                    Label71, Label52, Label72};

    // This is the window's normal geometry, used when it leaves the maximised state.
    setGeometry(81, 149, 926, 549);
    setWindowState(Qt::WindowMaximized);
    // Connections are made before FormCreate renders, so the document's signals and the blocks'
    // resize signals already reach this page.
    connectHandlers();
    // The blocks sized themselves to their contents as they were made.
    ResizedExecute();
    FormCreate();
}

void TDoc::render() {
    const Document& d = run_.document();
    for (int i = 0; i < int(F::Count); ++i) {
        const QString shown = d.shownText(F(i));
        // A label is written only when its text differs, so unchanged fields are not refitted.
        if (fieldLabels_[i]->text() != shown)
            fieldLabels_[i]->setText(shown);
    }
    NO->setText(d.number);
    // The logo is decoded only when its bytes change, and shownLogo_ keeps the bytes last given to
    // Image2. An empty or unreadable array yields a null image, which empties the box.
    if (d.logo != shownLogo_) {
        shownLogo_ = d.logo;
        Image2->setPicture(QImage::fromData(d.logo));
    }
    renderArticles();
    renderNotes();
    // This runs after the new texts are set and moves only for lines added since the last render.
    makeRoomForAddedLines();
}

void TDoc::renderArticles() {
    const QList<QStringList>& rows = run_.document().articleRows;
    if (rows.isEmpty())
        return;  // nothing composed yet: the design's empty grid stays
    StringGrid2->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            StringGrid2->setCell(column, row, rows[row][column]);
    // The caption rows stay fixed above the articles; alone they are plain rows.
    StringGrid2->setFixedRows(rows.size() > 2 ? 2 : 0);
    fitGridHeight(StringGrid2);
}

void TDoc::renderNotes() {
    const Document& d = run_.document();
    // Visibility is compared relative to Panel1, so a window that is not yet shown does not count
    // as hidden. Both widgets are toggled only when that visibility differs from noteShown.
    if (Panel2->isVisibleTo(Panel1) != d.noteShown) {
        Panel2->setVisible(d.noteShown);
        StringGrid1->setVisible(d.noteShown);
        ContentPanel::childChanged(StringGrid1);
    }
    // Only the cells that differ inside the fixed kNoteRows by kNoteColumns area are written.
    for (int row = 0; row < Document::kNoteRows; ++row)
        for (int column = 0; column < Document::kNoteColumns; ++column)
            if (StringGrid1->cell(column, row) != d.noteCell(column, row))
                StringGrid1->setCell(column, row, d.noteCell(column, row));
}

QWidget* TDoc::panelOf(const PageLabel* label) const {
    return label->parentWidget();
}

void TDoc::makeRoomForAddedLines() {
    const QList<DocumentField>& added = run_.document().linesAdded;
    // roomMade_ lasts across renders, so each added line moves the fields below it only once.
    // Example: with 2 handled and 3 listed, only the third is processed.
    for (; roomMade_ < added.size(); ++roomMade_) {
        const PageLabel* field = fieldLabel(added[roomMade_]);
        PageArrangement::moveDownBelow(panelOf(field), field->y(), FieldEditing::kLineRoom);
    }
}

void TDoc::showComposed() {
    render();
    Bevel3->resize(Bevel1->width(), Bevel3->height());
    // The title is centred on the sheet. Example: a 794-wide sheet and a 200-wide title give x 397
    // - 100 = 297.
    Label1->move(Panel1->width() / 2 - Label1->width() / 2, Label1->y());
    // The amounts and the horizontal layout come first, then the vertical stacking from the sizes
    // they leave.
    NewExecute();
    ResizedExecute();
    show();
    raise();
    activateWindow();
}

void TDoc::setReadOnly() {
    readOnly_ = true;
    for (PageLabel* label : fieldLabels_) {
        // Disconnecting every slot of this page from each label's clicked signal removes the edit
        // handlers, and the cursor returns to the default.
        disconnect(label, &PageLabel::clicked, this, nullptr);
        label->unsetCursor();
    }
    StringGrid1->setTakesTyping(false);
    disconnect(StringGrid1, &PageGrid::cellChanged, this, nullptr);
    SpeedButton1->setText(QStringLiteral("Отпечатай копие"));
    // The new-document handler is removed before the PDF handler is wired, so a click only emits
    // savePdfClicked. SpeedButton1 keeps its print handler and changes only its text.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    SpeedButton3->setText(QStringLiteral("Запиши PDF"));
    SpeedButton3->setIcon(PageButtonPictures::savePdf());
    connect(SpeedButton3, &QToolButton::clicked, this, &TDoc::savePdfClicked);
}

void TDoc::connectHandlers() {
    connect(Panel3, &ContentPanel::resized, this, &TDoc::Panel3Resize);
    connect(Memo4, &ContentPanel::resized, this, &TDoc::Memo4Resize);
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));

    // onClick gives the field's label a hand cursor and connects its click to `handler` with that
    // field, then announces the document after the edit.
    const auto onClick = [this](DocumentField field, void (TDoc::*handler)(DocumentField)) {
        PageLabel* label = fieldLabel(field);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &PageLabel::clicked, this, guarded([this, field, handler] {
                    (this->*handler)(field);
                    run_.announceDocument();
                }));
    };
    for (F f : {F::CustomerName, F::CustomerNameEn, F::CustomerAddress, F::CustomerAddressEn,
                F::CustomerPerson, F::CustomerPersonEn})
        onClick(f, &TDoc::Label33Click);
    for (F f : {F::Words, F::Ground, F::NewVehicle})
        onClick(f, &TDoc::Label18Click);
    // Another line of these fields has only the room the fields under them make for it. The
    // words field has room of its own under it and keeps the page's lines, beside its two-line
    // caption.
    for (PageLabel* f : {Label33, Label23, Label29, Label26, Label30, Label67, Label19, Label55})
        f->setLinePitch(FieldEditing::kLineRoom);
    for (F f : {F::CustomerVatNumber, F::CustomerId, F::PlaceOfIssue, F::PlaceOfIssueEn,
                F::TaxEventDate, F::PaymentDate, F::PaymentWay, F::Bank, F::Iban, F::Bic,
                F::Recipient, F::RecipientEn, F::Issuer, F::IssuerEn})
        onClick(f, &TDoc::Label34Click);
    Label15->setCursor(Qt::PointingHandCursor);
    Label22->setCursor(Qt::PointingHandCursor);
    connect(Label15, &PageLabel::clicked, this, guarded([this] {
                Label15Click();
                run_.announceDocument();
            }));
    connect(Label22, &PageLabel::clicked, this, guarded([this] {
                Label22Click();
                run_.announceDocument();
            }));

    // Whatever changes the document (the lists of the line table screen at every keystroke,
    // a take, an edit) shows at once on the page.
    connect(&run_, &InvoiceRun::documentChanged, this, &TDoc::render);
    // What is typed into the note table belongs to the document.
    connect(StringGrid1, &PageGrid::cellChanged, this,
            [this](int column, int row, const QString& text) {
                // Typing in cells outside the document's note area is not stored.
                if (row < Document::kNoteRows && column < Document::kNoteColumns)
                    run_.document().setNoteCell(column, row, text);
            });
}

void TDoc::FormCreate() {
    NewExecute();
}

void TDoc::Panel3Resize() {
    ResizedExecute();
}

void TDoc::Memo4Resize() {
    ResizedExecute();
}

void TDoc::ResizedExecute() {
    PageArrangement::arrange(*this);
}

void TDoc::NewExecute() {
    // A read-only page leaves the amounts' marks as issued. Otherwise they are marked with the
    // table's home and foreign currency codes before rendering.
    if (!readOnly_)
        run_.document().markAmounts(run_.table().homeCurrency.code, run_.table().currencyCode);
    render();
    PageArrangement::layOut(*this);
}

void TDoc::SpeedButton1Click() {
    emit printClicked();
}

void TDoc::SpeedButton3Click() {
    // A fresh run of this very program; this run ends without the menu's closing steps, so
    // the settings file stays as it was. Whether the new run started is not examined.
    Shell::current().startProgram(QCoreApplication::applicationFilePath(), {});
    // exit(0) follows at once, whatever startProgram did.
    QCoreApplication::exit(0);
}

void TDoc::Label33Click(DocumentField field) {
    // The lambda borrows metrics by reference, which is valid because the edit finishes inside
    // this call.
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.document(), field, FieldEditing::kCustomerLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, Dialogs::current());
}

void TDoc::Label18Click(DocumentField field) {
    const QFontMetrics metrics(fieldLabel(field)->font());
    FieldEditing::EditWrappedLabel(
        run_.document(), field, FieldEditing::kLowerBlockLineLimit,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, Dialogs::current());
}

void TDoc::Label34Click(DocumentField field) {
    FieldEditing::plainEdit(run_.document(), field, Dialogs::current());
}

void TDoc::Label15Click() {
    FieldEditing::EditNumberLine(run_.document(), Dialogs::current());
}

void TDoc::Label22Click() {
    FieldEditing::EditNoteReference(run_.document(), Dialogs::current());
}

void TDoc::closeEvent(QCloseEvent* event) {
    // pageClosed is emitted before the default close handling runs.
    emit pageClosed();
    QWidget::closeEvent(event);
}
