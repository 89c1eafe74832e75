/*
 * A modeless window that prints the document page as an original or a copy at a chosen colour
 * depth. Its controls are made lazily, by build() or on the first show through setVisible(). The
 * printer and the PrintStep that does the work are made together at the first print, through
 * printer(). Each print reads the depth from the list, runs the step with the original or copy
 * marker, then brings the window back to the front; showEvent() places the window against the page
 * window every time it appears.
 */
#include "gui/print/PrintDialog.h"

#include "core/document/InvoiceRun.h"
#include "core/platform/ErrorGuard.h"
#include "gui/platform/Fonts.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QToolButton>

namespace {

// A printer with the sheet coming out: a seal on the original, a second sheet behind the copy.
QPixmap buttonPicture(bool copy) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 52, 72);
    p.setPen(QPen(ink, 1.5));
    // The copy's back sheet is drawn before the front sheet, so the white front sheet covers part
    // of it.
    if (copy) {
        p.setBrush(QColor(225, 228, 235));
        p.drawRect(QRectF(17, 2, 20, 18));
    }
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 5, 20, 18));
    p.setBrush(QColor(150, 158, 172));
    p.drawRoundedRect(QRectF(4, 18, 40, 16), 3, 3);
    p.setBrush(Qt::white);
    // The output sheet is drawn after the printer body, so it overlaps the body from the front.
    p.drawRect(QRectF(11, 29, 26, 16));
    p.setPen(QPen(QColor(120, 130, 150), 1.5));
    p.drawLine(QPointF(15, 35), QPointF(33, 35));
    p.drawLine(QPointF(15, 40), QPointF(28, 40));
    if (!copy) {
        p.setPen(QPen(QColor(170, 30, 30), 1.5));
        p.setBrush(QColor(220, 60, 50));
        p.drawEllipse(QPointF(33, 40), 5, 5);
    }
    return pixmap;
}

QToolButton* printButton(QWidget* parent, int top, const QString& caption, bool copy) {
    auto* button = new QToolButton(parent);
    // Each button is 76 high; at tops 5 and 85 they end at 161, which leaves room from 168 for the
    // depth list in the 193-high window.
    button->setGeometry(7, top, 210, 76);
    button->setText(caption);
    button->setIcon(buttonPicture(copy));
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFont(arialPx(11));
    setTextColour(button, Qt::black);
    return button;
}

}  // namespace

PrintDialog::PrintDialog(PrintablePage& page, InvoiceRun& run, const QString& imageFolder,
                         QWidget* pageWindow, Dialogs& dialogs, Shell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      page_(page),
      run_(run),
      imageFolder_(imageFolder),
      dialogs_(dialogs),
      shell_(shell),
      pageWindow_(pageWindow) {
    // GuideKey maps this object name to the guide's printing chapter, so F1 here opens that
    // chapter.
    setObjectName(QStringLiteral("PrintDlgNik"));
    setWindowTitle(QStringLiteral("Принтер"));
    setFixedSize(225, 193);
    setBackground(this, kScreenGrey);
}

void PrintDialog::build() {
    // Prevents a second set of controls when the dialog is shown again or build() was already
    // called.
    if (originalButton_)
        return;
    originalButton_ =
        printButton(this, 5, QStringLiteral("Отпечатай ОРИГИНАЛ на документа"), false);
    copyButton_ = printButton(this, 85, QStringLiteral("Отпечатай КОПИЕ на документа"), true);
    depthList_ = new QComboBox(this);
    // Because the list is editable it can hold typed text, which depthFromText() treats as 8 bits
    // unless it matches exactly.
    depthList_->setEditable(true);
    depthList_->addItems(PageImage::depthTexts());
    depthList_->setEditText(PageImage::depthTexts().first());
    depthList_->move(8, 168);
    depthList_->resize(209, depthList_->sizeHint().height());
    depthList_->setFont(arialPx(11));
    // The design's names, by which the controls are found from outside the dialog.
    originalButton_->setObjectName(QStringLiteral("SpeedButton1"));
    copyButton_->setObjectName(QStringLiteral("SpeedButton2"));
    depthList_->setObjectName(QStringLiteral("ComboBox1"));

    connect(originalButton_, &QToolButton::clicked, this, guarded([this] { printOriginal(); }));
    connect(copyButton_, &QToolButton::clicked, this, guarded([this] { printCopy(); }));
}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::printedOnce() const {
    return run_.numberIssued();
}

void PrintDialog::printOriginal() {
    print(PrintStep::kOriginal);
}

void PrintDialog::printCopy() {
    print(PrintStep::kCopy);
}

void PrintDialog::print(const QString& marker) {
    PrintStep::Context context;
    context.imageFolder = imageFolder_;
    context.depth = PageImage::depthFromText(depthList_->currentText());
    // Called for its side effect: on the first print it makes step_, which the next line uses.
    printer();
    step_->run(marker, context);
    // Skipped when run() throws; otherwise the dialog comes back to the front after the step's own
    // dialogs.
    show();
    raise();
    activateWindow();
}

QPrinter& PrintDialog::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        step_ = std::make_unique<PrintStep>(page_, run_, *printer_, dialogs_, shell_);
    }
    return *printer_;
}

void PrintDialog::setVisible(bool visible) {
    // The controls are made before the base class shows the window, so the first show already has
    // them.
    if (visible)
        build();
    QWidget::setVisible(visible);
}

void PrintDialog::showEvent(QShowEvent* event) {
    if (pageWindow_) {
        const QRect page = pageWindow_->frameGeometry();
        // The left edge goes 400 px left of the page window's right edge, and 40 px below its top:
        // a page window at left 100 and width 1000 puts the dialog at x 700.
        move(page.left() + page.width() - 400, page.top() + 40);
    }
    QWidget::showEvent(event);
}
