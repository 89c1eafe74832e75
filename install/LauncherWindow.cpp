#include "install/LauncherWindow.h"
#include "platform/Fonts.h"

#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherArt.h"
#include "platform/ErrorGuard.h"
#include "platform/Shell.h"

#include <QScreen>

#ifndef QM_MAKER_SITE_URL
#error "QM_MAKER_SITE_URL must be set by the build"
#endif
#ifndef QM_MAKER_PRODUCTS_URL
#error "QM_MAKER_PRODUCTS_URL must be set by the build"
#endif

namespace {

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

LauncherWindow::LauncherWindow(const QString& installFolder, const QString& mediumFolder)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), installFolder_(installFolder) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Install"));
    setWindowIcon(LauncherArt::icon());

    const QPixmap back = LauncherArt::background();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(back);
    Image1->setGeometry(QRect(QPoint(0, 0), back.size()));
    setFixedSize(back.size());

    Label2 = text<QLabel>(this, QStringLiteral("Label2"),
                          QStringLiteral("Добре дошли в инсталацията на Quillmar 2007 TobrellSoft"),
                          QPoint(16, 8), arialPx(19, false));

    const QPixmap button = LauncherArt::button();
    Image2 = picture(this, QStringLiteral("Image2"), button, QPoint(24, 112));
    Image3 = picture(this, QStringLiteral("Image3"), button, QPoint(48, 184));
    Image4 = picture(this, QStringLiteral("Image4"), button, QPoint(72, 252));
    Image5 = picture(this, QStringLiteral("Image5"), button, QPoint(96, 324));

    const QFont labelFont = arialPx(11, true);
    Label1 = text<ClickLabel>(this, QStringLiteral("Label1"), QStringLiteral("Инсталация"),
                              QPoint(86, 122), labelFont);
    Label3 = text<ClickLabel>(this, QStringLiteral("Label3"), QStringLiteral("Нашият уеб сайт"),
                              QPoint(94, 194), labelFont);
    Label4 = text<ClickLabel>(this, QStringLiteral("Label4"), QStringLiteral("Нашите Продукти"),
                              QPoint(118, 261), labelFont);
    Label5 = text<ClickLabel>(this, QStringLiteral("Label5"), QStringLiteral("Изход"),
                              QPoint(174, 333), labelFont);

    P3 = new QLabel(this);
    P3->setObjectName(QStringLiteral("P3"));
    P3->setPixmap(LauncherArt::pressedButton());
    P3->setGeometry(QRect(QPoint(0, 0), P3->pixmap().size()));
    P3->hide();

    for (ClickLabel* image : {Image2, Image3, Image4, Image5})
        connect(image, &ClickLabel::mouseDown, this,
                guarded([this, image](Qt::MouseButton b) { ImageMouseDown(image, b); }));
    connect(Image2, &ClickLabel::clicked, this, guarded([this] { Image2Click(); }));
    connect(Label1, &ClickLabel::clicked, this, guarded([this] { Label1Click(); }));
    connect(Image3, &ClickLabel::clicked, this, guarded([this] { Image3Click(); }));
    connect(Label3, &ClickLabel::clicked, this, guarded([this] { Label3Click(); }));
    connect(Image4, &ClickLabel::clicked, this, guarded([this] { Image4Click(); }));
    connect(Label4, &ClickLabel::clicked, this, guarded([this] { Label4Click(); }));
    connect(Image5, &ClickLabel::clicked, this, guarded([this] { Image5Click(); }));
    connect(Label5, &ClickLabel::clicked, this, guarded([this] { Label5Click(); }));

    form2_ = new AgreementDialog(installFolder, mediumFolder, this);
}

void LauncherWindow::press(QLabel* image) {
    // The pressed look stays: nothing brings the first picture back.
    image->setPixmap(P3->pixmap());
}

void LauncherWindow::ImageMouseDown(QLabel* image, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        press(image);
}

void LauncherWindow::Image2Click() {
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

// The text of the installation button shows the agreement without pressing its picture.
void LauncherWindow::Label1Click() {
    Image2Click();
}

void LauncherWindow::Image3Click() {
    Shell::current().openUrl(QUrl(QStringLiteral(QM_MAKER_SITE_URL)));
}

void LauncherWindow::Label3Click() {
    press(Image3);
    Image3Click();
}

void LauncherWindow::Image4Click() {
    Shell::current().openUrl(QUrl(QStringLiteral(QM_MAKER_PRODUCTS_URL)));
}

void LauncherWindow::Label4Click() {
    press(Image4);
    Image4Click();
}

void LauncherWindow::Image5Click() {
    Shell::current().openFolder(installFolder_);
    emit exitRequested();
}

void LauncherWindow::Label5Click() {
    press(Image5);
    Image5Click();
}

void LauncherWindow::showEvent(QShowEvent* event) {
    centreOnFirstShow(this, shownBefore_);
    QWidget::showEvent(event);
}

}  // namespace Installer
