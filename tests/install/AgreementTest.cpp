/*
 * Tests of the license dialog and of the launcher that opens it. Each test uses a ScriptedDialogs
 * for messages, a RecordingShell that logs what it is asked to start, and two TempFolders: one as
 * the installation root and one as the medium. An install test writes install.txt and source files
 * onto the medium, shows a LauncherWindow, clicks a control to open the agreement and then a
 * button on it. It then checks the installed files, which windows are visible, the shell log and
 * the errors shown. The fixture never makes the installation folder, so whether it exists
 * afterwards tells whether the installation ran.
 */
#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherWindow.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScopedCurrentFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using Installer::AgreementDialog;
using Installer::LauncherWindow;

namespace {

// Reads a whole file. A file that cannot be opened reads as "<missing>", so a failed expectation
// prints a readable value rather than an empty array.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes any missing parent folders before writing. ASSERT_TRUE inside a void helper returns only
// from this helper, not from the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class Agreement : public ::testing::Test {
protected:
    // The installation folder does not exist before the installation.
    QString folder() const { return root.file("Quillmar2007"); }
    // The entry the RecordingShell is expected to log when the setup is started: "startProgram "
    // followed by the absolute path of Setup/setup on the medium.
    QString setupStart() const {
        return "startProgram " + QDir(medium.path()).absoluteFilePath("Setup/setup");
    }

    // Queues the expected errors and records every message shown; expectError must be called
    // before the click that raises the error.
    ScriptedDialogs dialogs;
    RecordingShell shell;
    // The installation folder is a child of root; medium plays the distribution medium.
    TempFolder root;
    TempFolder medium;
};

TEST_F(Agreement, ShowsTheAgreementAndItsTwoButtons) {
    AgreementDialog form(folder(), medium.path(), dialogs, shell, nullptr);
    EXPECT_EQ(form.windowTitle(), "Лицензно споразумение");
    EXPECT_EQ(form.size(), QSize(539, 444));
    EXPECT_EQ(child<QTextEdit>(&form, "RichEdit1")->geometry(), QRect(8, 8, 521, 393));
    EXPECT_FALSE(child<QTextEdit>(&form, "RichEdit1")->isReadOnly());
    EXPECT_EQ(child<QToolButton>(&form, "SpeedButton1")->geometry(), QRect(8, 408, 201, 33));
    EXPECT_EQ(child<QToolButton>(&form, "SpeedButton1")->text(), "Съгласен съм");
    EXPECT_EQ(child<QToolButton>(&form, "SpeedButton2")->geometry(), QRect(328, 407, 201, 33));
    EXPECT_EQ(child<QToolButton>(&form, "SpeedButton2")->text(), "Не съм съгласен");

    const QString text = child<QTextEdit>(&form, "RichEdit1")->toPlainText();
    EXPECT_TRUE(text.contains("TobrellSoft"));
    // Nine numbered points, in order, and no tenth.
    const QRegularExpression point(QStringLiteral("^(\\d+)\\. "),
                                   QRegularExpression::MultilineOption);
    // Each match captures the number before ". " at the start of a line. Collecting them in order
    // lets one comparison check the order, any gap and the absence of a tenth point.
    QStringList numbers;
    for (auto it = point.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(Agreement, AgreeingInstallsFromTheMediumHidesAndStartsTheSetup) {
    // Windows-1251 list with CR LF ends, as the medium ships it; "Фактури" is a folder.
    medium.write("install.txt",
                 "Quillmar2007\\DB\r\n"
                 "Quillmar2007\\DB\\customer.db\r\n"
                 "Quillmar2007\\\xD4\xE0\xEA\xF2\xF3\xF0\xE8\r\n"
                 "Quillmar2007\\Quillmar2007.bin\r\n");
    // Only the two files are put on the medium. The folder entries exist only in the list, so the
    // installation must make them from the list alone.
    put(medium.file("Quillmar2007/DB/customer.db"), "table");
    put(medium.file("Quillmar2007/Quillmar2007.bin"), "program v1");
    LauncherWindow launcher(folder(), dialogs, shell, medium.path());
    launcher.show();
    // Label1 opens the agreement. SpeedButton1 on it accepts, which should install, hide the
    // agreement and start the setup.
    QTest::mouseClick(child<ClickLabel>(&launcher, "Label1"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton1"), Qt::LeftButton);

    EXPECT_EQ(contents(folder() + "/DB/customer.db"), "table");
    EXPECT_EQ(contents(folder() + "/Quillmar2007.bin"), "program v1");
    EXPECT_TRUE(QFileInfo(folder() + "/Фактури").isDir());
    EXPECT_FALSE(launcher.agreement()->isVisible());
    EXPECT_TRUE(launcher.isVisible());
    // Exactly one entry: the setup was started once, and nothing else was asked of the shell.
    EXPECT_EQ(shell.log, QStringList{setupStart()});

    // Once more in the same run: the user's table stays, the program is renewed, the setup
    // program starts again.
    put(folder() + "/DB/customer.db", "the user's records");
    put(medium.file("Quillmar2007/Quillmar2007.bin"), "program v2");
    // The second round opens the agreement through Image2, so that picture must open it just as
    // Label1 does.
    QTest::mouseClick(child<ClickLabel>(&launcher, "Image2"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton1"), Qt::LeftButton);

    EXPECT_EQ(contents(folder() + "/DB/customer.db"), "the user's records");
    EXPECT_EQ(contents(folder() + "/Quillmar2007.bin"), "program v2");
    EXPECT_EQ(shell.log, (QStringList{setupStart(), setupStart()}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Agreement, WithoutAMediumFolderTheLaunchersOwnFolderIsTheMediumNotTheCurrentOne) {
    medium.write("install.txt", "Quillmar2007\\DB\r\n");
    // The current folder is moved onto a medium that does hold a list. A launcher that read from
    // the current folder would succeed, so the expected error shows it read from the test
    // program's folder instead.
    const ScopedCurrentFolder onAnotherMedium(medium.path());
    ASSERT_TRUE(onAnotherMedium.entered());
    // No medium folder is passed here, unlike in the other tests.
    LauncherWindow launcher(folder(), dialogs, shell);
    launcher.show();
    QTest::mouseClick(child<ClickLabel>(&launcher, "Label1"), Qt::LeftButton);
    dialogs.expectError();  // the test program's folder holds no install list
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton1"), Qt::LeftButton);

    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(
        QDir(QCoreApplication::applicationDirPath()).filePath("install.txt")))
        << dialogs.errors().front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(shell.log.isEmpty());
}

TEST_F(Agreement, AnEntryRefusedForALinkAtItsTargetIsSaidAndTheRestIsInstalled) {
    medium.write("install.txt", "Quillmar2007\\Quillmar2007.bin\r\nQuillmar2007\\help.txt\r\n");
    put(medium.file("Quillmar2007/Quillmar2007.bin"), "program");
    put(medium.file("Quillmar2007/help.txt"), "help");
    put(root.file("victim.txt"), "the victim");
    QDir().mkpath(folder());
    // A symbolic link at the first entry's target points to a file outside the installation. That
    // one entry must be refused and reported in a single error naming the target, while help.txt
    // is still copied and the setup still starts.
    ASSERT_TRUE(QFile::link(root.file("victim.txt"), folder() + "/Quillmar2007.bin"));
    LauncherWindow launcher(folder(), dialogs, shell, medium.path());
    launcher.show();
    QTest::mouseClick(child<ClickLabel>(&launcher, "Label1"), Qt::LeftButton);
    dialogs.expectError();
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton1"), Qt::LeftButton);

    EXPECT_EQ(contents(root.file("victim.txt")), "the victim");
    EXPECT_EQ(contents(folder() + "/help.txt"), "help");
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(folder() + "/Quillmar2007.bin"));
    EXPECT_EQ(shell.log, QStringList{setupStart()});
}

TEST_F(Agreement, AnUnreadableListStopsBeforeAnythingIsCreated) {
    // No install.txt is written, so reading the list fails. The error comes before any folder is
    // made, and the agreement stays open.
    LauncherWindow launcher(folder(), dialogs, shell, medium.path());
    launcher.show();
    QTest::mouseClick(child<ClickLabel>(&launcher, "Label1"), Qt::LeftButton);
    dialogs.expectError();
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton1"), Qt::LeftButton);

    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains("install.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(launcher.agreement()->isVisible());
    EXPECT_TRUE(shell.log.isEmpty());
}

TEST_F(Agreement, DecliningInstallsNothing) {
    medium.write("install.txt", "Quillmar2007\\DB\r\n");
    LauncherWindow launcher(folder(), dialogs, shell, medium.path());
    launcher.show();
    QTest::mouseClick(child<ClickLabel>(&launcher, "Label1"), Qt::LeftButton);
    // SpeedButton2 declines: the agreement hides, the launcher stays, no folder appears and the
    // shell is not asked.
    QTest::mouseClick(child<QToolButton>(launcher.agreement(), "SpeedButton2"), Qt::LeftButton);

    EXPECT_FALSE(launcher.agreement()->isVisible());
    EXPECT_TRUE(launcher.isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(shell.log.isEmpty());
}

}  // namespace
