#include "document/TDoc.h"

#include "app/Program.h"
#include "document/ContentPanel.h"
#include "document/DocPageLayout.h"
#include "document/FieldEditing.h"
#include "document/PageArrangement.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "invoice/TForm1.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const QColor kWindowGrey(223, 223, 223);
constexpr int kMargin = 8;

}  // namespace

TDoc::TDoc(TForm1* form1, QWidget* parent)
    : QWidget(parent, Qt::Window), form1_(form1 ? form1 : Program::instance().Form1()) {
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
    canvas_->setFixedSize(SpeedButton1->geometry().right() + 1 + kMargin,
                          Panel1->geometry().bottom() + 1 + kMargin);
    scroll_->setWidget(canvas_);

    setGeometry(81, 149, 926, 549);
    setWindowState(Qt::WindowMaximized);
    connectHandlers();
    // The blocks sized themselves to their contents as they were made.
    ResizedExecute();
    FormCreate();
}

const LineTable& TDoc::table() const {
    return form1_->table();
}

PageLabel* TDoc::labelNamed(const QString& name) const {
    auto* label = findChild<PageLabel*>(name);
    if (!label)
        throw std::logic_error("the document page has no label " + name.toStdString());
    return label;
}

void TDoc::setLabelText(const QString& label, const QString& text) {
    labelNamed(label)->setText(text);
}

void TDoc::setLogo(const QImage& logo) {
    Image2->setPicture(logo);
}

void TDoc::connectHandlers() {
    connect(Panel3, &ContentPanel::resized, this, &TDoc::Panel3Resize);
    connect(Memo4, &ContentPanel::resized, this, &TDoc::Memo4Resize);
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));

    const auto onClick = [this](PageLabel* field, void (TDoc::*handler)(PageLabel*)) {
        field->setCursor(Qt::PointingHandCursor);
        connect(field, &PageLabel::clicked, this,
                guarded([this, field, handler] { (this->*handler)(field); }));
    };
    for (PageLabel* f : {Label33, Label23, Label29, Label26, Label30, Label67})
        onClick(f, &TDoc::Label33Click);
    for (PageLabel* f : {Label18, Label19, Label55})
        onClick(f, &TDoc::Label18Click);
    // Another line of these fields has only the room the fields under them make for it. The
    // words field has room of its own under it and keeps the page's lines, beside its two-line
    // caption.
    for (PageLabel* f : {Label33, Label23, Label29, Label26, Label30, Label67, Label19, Label55})
        f->setLinePitch(FieldEditing::kLineRoom);
    for (PageLabel* f : {Label34, Label65, Label16, Label70, Label57, Label40, Label37, Label38,
                         Label39, Label53, Label35, Label71, Label52, Label72})
        onClick(f, &TDoc::Label34Click);
    Label15->setCursor(Qt::PointingHandCursor);
    Label22->setCursor(Qt::PointingHandCursor);
    connect(Label15, &PageLabel::clicked, this, guarded([this] { Label15Click(); }));
    connect(Label22, &PageLabel::clicked, this, guarded([this] { Label22Click(); }));

    // Every change of the line table screen's lists shows at once on the page.
    connect(form1_, &TForm1::documentTypeChanged, Label1, &PageLabel::setText);
    connect(form1_, &TForm1::noteTypeChanged, Label21, &PageLabel::setText);
    connect(form1_, &TForm1::groundChanged, Label19, &PageLabel::setText);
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
    PageArrangement::layOut(*this, table().homeCurrency, table().currencyCode);
}

void TDoc::SpeedButton1Click() {
    emit printClicked();
}

void TDoc::SpeedButton3Click() {
    // A fresh run of this very program; this run ends without the menu's closing steps, so
    // the settings file stays as it was. Whether the new run started is not examined.
    Shell::current().startProgram(QCoreApplication::applicationFilePath(), {});
    QCoreApplication::exit(0);
}

void TDoc::Label33Click(PageLabel* field) {
    FieldEditing::EditWrappedLabel(field, FieldEditing::kCustomerLineLimit, Panel3);
}

void TDoc::Label18Click(PageLabel* field) {
    FieldEditing::EditWrappedLabel(field, FieldEditing::kLowerBlockLineLimit, Memo4);
}

void TDoc::Label34Click(PageLabel* field) {
    FieldEditing::plainEdit(field);
}

void TDoc::Label15Click() {
    FieldEditing::EditTwoValueLabel(Label15, QStringLiteral("№ "), NO,
                                    QStringLiteral(" / Дата(Date): "));
}

void TDoc::Label22Click() {
    FieldEditing::EditTwoValueLabel(Label22, QStringLiteral("от дата / from date: "), nullptr,
                                    QStringLiteral(", към фактура № / to invoice No: "));
}

void TDoc::closeEvent(QCloseEvent* event) {
    emit pageClosed();
    QWidget::closeEvent(event);
}
