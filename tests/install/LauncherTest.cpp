/*
 * Tests the launcher window: where its pictures and labels sit, how clicks press the matching
 * picture, open the agreement or ask the RecordingShell, and that the agreement can be opened
 * again. The fixture shows one LauncherWindow over temporary install and medium folders. It logs
 * exitRequested into shell.log as "exit", so exits and shell requests compare as one list. A
 * picture counts as pressed when its pixmap matches the hidden P3 label, and at rest when it
 * matches LauncherArt::button().
 */
#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherArt.h"
#include "install/LauncherWindow.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QToolButton>

using Installer::AgreementDialog;
using Installer::LauncherWindow;

namespace {

class Launcher : public ::testing::Test {
protected:
    // Members are built in declaration order, so dialogs, shell and both TempFolders exist before
    // form, which is declared last and takes their references and paths.
    Launcher() : form(install.path(), dialogs, shell, medium.path()) {
        QObject::connect(&form, &LauncherWindow::exitRequested, [this] { shell.log << "exit"; });
        form.show();
    }

    // QPixmap has no equality operator, so both sides are converted to QImage and compared pixel
    // by pixel.
    bool pressed(const QLabel* image) const {
        return image->pixmap().toImage() == child<QLabel>(&form, "P3")->pixmap().toImage();
    }
    bool atRest(const QLabel* image) const {
        return image->pixmap().toImage() == LauncherArt::button().toImage();
    }

    ScriptedDialogs dialogs;
    RecordingShell shell;
    TempFolder install;
    TempFolder medium;
    LauncherWindow form;
};

TEST_F(Launcher, ShowsItsPicturesAndTextsWhereTheyBelong) {
    EXPECT_EQ(form.size(), QSize(735, 551));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(child<QLabel>(&form, "Image1")->geometry(), QRect(0, 0, 735, 551));
    const struct {
        QLabel* label;
        QPoint at;
        const char16_t* text;
    } texts[] = {
        {child<QLabel>(&form, "Label2"),
         {16, 8},
         u"Добре дошли в инсталацията на Quillmar 2007 TobrellSoft"},
        {child<ClickLabel>(&form, "Label1"), {86, 122}, u"Инсталация"},
        {child<ClickLabel>(&form, "Label3"), {94, 194}, u"Нашият уеб сайт"},
        {child<ClickLabel>(&form, "Label4"), {118, 261}, u"Нашите Продукти"},
        {child<ClickLabel>(&form, "Label5"), {174, 333}, u"Изход"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(t.label->pos(), t.at) << t.label->objectName().toStdString();
        EXPECT_EQ(t.label->text(), QString::fromUtf16(t.text));
        // The text lies on top: the mouse reaches the text, not the picture under it.
        EXPECT_EQ(form.childAt(t.label->geometry().center()), t.label)
            << t.label->objectName().toStdString();
    }
    const struct {
        QLabel* image;
        QPoint at;
    } images[] = {{child<ClickLabel>(&form, "Image2"), {24, 112}},
                  {child<ClickLabel>(&form, "Image3"), {48, 184}},
                  {child<ClickLabel>(&form, "Image4"), {72, 252}},
                  {child<ClickLabel>(&form, "Image5"), {96, 324}}};
    for (const auto& i : images) {
        EXPECT_EQ(i.image->geometry(), QRect(i.at, QSize(191, 34)))
            << i.image->objectName().toStdString();
        EXPECT_TRUE(atRest(i.image));
    }
    // P3 only holds the pressed look. It stays hidden, has the buttons' size and must differ from
    // the resting picture.
    EXPECT_FALSE(child<QLabel>(&form, "P3")->isVisible());
    EXPECT_EQ(child<QLabel>(&form, "P3")->pixmap().size(), QSize(191, 34));
    EXPECT_FALSE(atRest(child<QLabel>(&form, "P3"))) << "the pressed picture must look different";
    EXPECT_FALSE(form.agreement()->isVisible());
}

TEST_F(Launcher, EventsPressTheirPicturesAndAskTheShell) {
    const QString site = QStringLiteral("openUrl " QM_MAKER_SITE_URL);
    const QString products = QStringLiteral("openUrl " QM_MAKER_PRODUCTS_URL);
    const QString folder = "openFolder " + install.path();
    enum Action { LeftClick, RightClick, LeftPressOnly };
    const struct {
        const char* control;
        Action action;
        const char* pressedImage;  // nullptr: no picture changes
        bool agreement;
        QStringList log;
    } cases[] = {
        {"Image2", RightClick, nullptr, false, {}},
        {"Image5", RightClick, nullptr, false, {}},
        {"Label4", RightClick, nullptr, false, {}},
        {"Image3", LeftPressOnly, "Image3", false, {}},
        {"Image2", LeftClick, "Image2", true, {}},
        {"Label1", LeftClick, nullptr, true, {}},
        {"Image3", LeftClick, "Image3", false, {site}},
        {"Label3", LeftClick, "Image3", false, {site}},
        {"Image4", LeftClick, "Image4", false, {products}},
        {"Label4", LeftClick, "Image4", false, {products}},
        {"Image5", LeftClick, "Image5", false, {folder, "exit"}},
        {"Label5", LeftClick, "Image5", false, {folder, "exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.action == LeftClick    ? " left click"
                                               : c.action == RightClick ? " right click"
                                                                        : " left press"));
        // A fresh window for each case, so a picture pressed in one case cannot make the next one
        // pass. The log is cleared after show, so only this case's requests are compared.
        LauncherWindow fresh(install.path(), dialogs, shell, medium.path());
        QObject::connect(&fresh, &LauncherWindow::exitRequested, [this] { shell.log << "exit"; });
        fresh.show();
        shell.log.clear();
        auto* control = fresh.findChild<ClickLabel*>(c.control);
        ASSERT_NE(control, nullptr);
        // A press without a release must press the picture yet ask nothing of the shell, so the
        // action comes on the release.
        if (c.action == LeftPressOnly)
            QTest::mousePress(control, Qt::LeftButton);
        else
            QTest::mouseClick(control, c.action == LeftClick ? Qt::LeftButton : Qt::RightButton);

        for (const QLabel* image :
             {child<QLabel>(&fresh, "Image2"), child<QLabel>(&fresh, "Image3"),
              child<QLabel>(&fresh, "Image4"), child<QLabel>(&fresh, "Image5")}) {
            // Exactly the named picture looks pressed and every other one is at rest. Label1 opens
            // the agreement without pressing Image2.
            const bool expected = c.pressedImage && image->objectName() == c.pressedImage;
            EXPECT_EQ(image->pixmap().toImage() == child<QLabel>(&fresh, "P3")->pixmap().toImage(),
                      expected)
                << image->objectName().toStdString();
        }
        EXPECT_EQ(fresh.agreement()->isVisible(), c.agreement);
        EXPECT_EQ(shell.log, c.log);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Launcher, APressedPictureKeepsItsLook) {
    // Image3 is pressed, then right-clicked, then Label1 opens the agreement. None of these may
    // return Image3 to rest or press Image2.
    QTest::mouseClick(child<ClickLabel>(&form, "Label3"), Qt::LeftButton);
    QTest::mouseClick(child<ClickLabel>(&form, "Image3"), Qt::RightButton);
    QTest::mouseClick(child<ClickLabel>(&form, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(pressed(child<ClickLabel>(&form, "Image3")));
    EXPECT_TRUE(atRest(child<ClickLabel>(&form, "Image2")));
}

TEST_F(Launcher, TheAgreementComesBackAfterItWasClosed) {
    QTest::mouseClick(child<ClickLabel>(&form, "Label1"), Qt::LeftButton);
    ASSERT_TRUE(form.agreement()->isVisible());
    // Declining hides only the agreement. Image2 must then show it again, with no shell request
    // and no DB folder made.
    QTest::mouseClick(child<QToolButton>(form.agreement(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_FALSE(form.agreement()->isVisible());
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(child<ClickLabel>(&form, "Image2"), Qt::LeftButton);
    EXPECT_TRUE(form.agreement()->isVisible());
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(install.path() + "/DB"));
}

}  // namespace
