/*
 * Builds the borderless launcher from drawn pictures and routes its clicks. The background label
 * is laid down first and sets the window's fixed size, and four copies of one button picture sit
 * over it in a staircase, each with a caption label on top. A left mouse-down on a picture swaps
 * in the pressed pixmap held by a hidden label, and a click on it runs its action. A caption click
 * runs the same action and, except for the installation caption, presses its picture itself. Every
 * handler goes through guarded, and the agreement dialog is made once and reused.
 */
#include "install/LauncherWindow.h"
#include "gui/platform/Fonts.h"

#include "core/platform/ErrorGuard.h"
#include "gui/platform/Shell.h"
#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherArt.h"

#include <QScreen>

#ifndef QM_MAKER_SITE_URL
#error "QM_MAKER_SITE_URL must be set by the build"
#endif
#ifndef QM_MAKER_PRODUCTS_URL
#error "QM_MAKER_PRODUCTS_URL must be set by the build"
#endif

namespace {

// Sized to its pixmap, so the clickable area matches the drawn picture exactly.
ClickLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap, QPoint at) {
    auto* image = new ClickLabel(parent);
    image->setObjectName(name);
    image->setPixmap(pixmap);
    image->setGeometry(QRect(at, pixmap.size()));
    return image;
}

// A text on top of a picture: transparent, white, sized to its text.
template <typename Label>
Label* text(QWidget* parent, const QString& name, const QString& caption, QPoint at,
            const QFont& font) {
    // Label is QLabel or ClickLabel; the move comes before adjustSize, so the label keeps its
    // top-left corner and only its size follows the text and font.
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

namespace Installer {

LauncherWindow::LauncherWindow(const QString& installFolder, Dialogs& dialogs, Shell& shell,
                               const QString& mediumFolder)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      installFolder_(installFolder),
      shell_(shell) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Install"));
    setWindowIcon(LauncherArt::icon());

    // Created before every other child, so later siblings stack above it and the pictures and
    // captions stay visible.
    const QPixmap back = LauncherArt::background();
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("Image1"));
    background->setPixmap(back);
    background->setGeometry(QRect(QPoint(0, 0), back.size()));
    setFixedSize(back.size());

    // The welcome text.
    text<QLabel>(this, QStringLiteral("Label2"),
                 QStringLiteral("Добре дошли в инсталацията на Quillmar 2007 TobrellSoft"),
                 QPoint(16, 8), arialPx(19, false));

    // All four pictures share one pixmap; each sits 24 pixels further right than the one above,
    // from (24, 112) to (96, 324).
    const QPixmap button = LauncherArt::button();
    ClickLabel* installPicture = picture(this, QStringLiteral("Image2"), button, QPoint(24, 112));
    sitePicture_ = picture(this, QStringLiteral("Image3"), button, QPoint(48, 184));
    productsPicture_ = picture(this, QStringLiteral("Image4"), button, QPoint(72, 252));
    exitPicture_ = picture(this, QStringLiteral("Image5"), button, QPoint(96, 324));

    const QFont labelFont = arialPx(11, true);
    auto* installCaption = text<ClickLabel>(
        this, QStringLiteral("Label1"), QStringLiteral("Инсталация"), QPoint(86, 122), labelFont);
    auto* siteCaption =
        text<ClickLabel>(this, QStringLiteral("Label3"), QStringLiteral("Нашият уеб сайт"),
                         QPoint(94, 194), labelFont);
    auto* productsCaption =
        text<ClickLabel>(this, QStringLiteral("Label4"), QStringLiteral("Нашите Продукти"),
                         QPoint(118, 261), labelFont);
    auto* exitCaption = text<ClickLabel>(this, QStringLiteral("Label5"), QStringLiteral("Изход"),
                                         QPoint(174, 333), labelFont);

    // Never shown; it only holds the pressed pixmap, sized to it, for press to copy onto a
    // picture.
    pressedLook_ = new QLabel(this);
    pressedLook_->setObjectName(QStringLiteral("P3"));
    pressedLook_->setPixmap(LauncherArt::pressedButton());
    pressedLook_->setGeometry(QRect(QPoint(0, 0), pressedLook_->pixmap().size()));
    pressedLook_->hide();

    // Only the pictures get mouseDown; the captions do not, which is why the caption handlers
    // below call press themselves.
    for (ClickLabel* image : {installPicture, sitePicture_, productsPicture_, exitPicture_})
        connect(image, &ClickLabel::mouseDown, this,
                guarded([this, image](Qt::MouseButton b) { pictureMouseDown(image, b); }));
    connect(installPicture, &ClickLabel::clicked, this, guarded([this] { showAgreement(); }));
    connect(installCaption, &ClickLabel::clicked, this,
            guarded([this] { installCaptionClicked(); }));
    connect(sitePicture_, &ClickLabel::clicked, this, guarded([this] { openSite(); }));
    connect(siteCaption, &ClickLabel::clicked, this, guarded([this] { siteCaptionClicked(); }));
    connect(productsPicture_, &ClickLabel::clicked, this, guarded([this] { openProducts(); }));
    connect(productsCaption, &ClickLabel::clicked, this,
            guarded([this] { productsCaptionClicked(); }));
    connect(exitPicture_, &ClickLabel::clicked, this, guarded([this] { exitToFolder(); }));
    connect(exitCaption, &ClickLabel::clicked, this, guarded([this] { exitCaptionClicked(); }));

    // Parented to the window, so it lives and dies with it; showAgreement brings this one instance
    // back each time instead of building a new dialog.
    agreement_ = new AgreementDialog(installFolder, mediumFolder, dialogs, shell, this);
}

void LauncherWindow::press(QLabel* image) {
    // The pressed look stays: nothing brings the first picture back.
    image->setPixmap(pressedLook_->pixmap());
}

// Only the left button gives the pressed look; any other button leaves the picture as drawn.
void LauncherWindow::pictureMouseDown(QLabel* image, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        press(image);
}

// raise and activateWindow bring an already open but covered dialog back to the front, which show
// alone does not do for a visible window.
void LauncherWindow::showAgreement() {
    agreement_->show();
    agreement_->raise();
    agreement_->activateWindow();
}

// The text of the installation button shows the agreement without pressing its picture.
void LauncherWindow::installCaptionClicked() {
    showAgreement();
}

// The address comes from a build macro; the #error checks above stop the build if it is not
// defined.
void LauncherWindow::openSite() {
    shell_.openUrl(QUrl(QStringLiteral(QM_MAKER_SITE_URL)));
}

void LauncherWindow::siteCaptionClicked() {
    press(sitePicture_);
    openSite();
}

void LauncherWindow::openProducts() {
    shell_.openUrl(QUrl(QStringLiteral(QM_MAKER_PRODUCTS_URL)));
}

void LauncherWindow::productsCaptionClicked() {
    press(productsPicture_);
    openProducts();
}

// The folder is opened before exitRequested is emitted, because the entry point quits the event
// loop on that signal.
void LauncherWindow::exitToFolder() {
    shell_.openFolder(installFolder_);
    emit exitRequested();
}

void LauncherWindow::exitCaptionClicked() {
    press(exitPicture_);
    exitToFolder();
}

// The centring helper gets the window's own first-show flag, and placement is settled before the
// base class handles the event.
void LauncherWindow::showEvent(QShowEvent* event) {
    centreOnFirstShow(this, shownBefore_);
    QWidget::showEvent(event);
}

}  // namespace Installer
