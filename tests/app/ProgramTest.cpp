/*
 * Runs the whole program object over temporary folders. It covers the first-run rate prompt and
 * the settings file it writes, the menu tiles and the screens they open, closing when the settings
 * or the automatic backup cannot be written, the data and picture folders chosen at start-up, and
 * the backup and restore tiles. Constructing a Program already raises the rate prompt, so every
 * case queues that input first, and every other answer is queued before the action that raises it.
 * Screens are created hidden and only reach the display when shown, so the cases show the menu
 * before clicking its tiles.
 */
#include "core/platform/Dialogs.h"
#include "core/registers/SeedRegisters.h"
#include "gui/document/DocumentPage.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The first prompt offers 20% and is answered with 18, which sets the tax caption at once. The
// settings file is checked only after the menu has closed and the program is gone.
TEST(Program, FirstRunAsksTheDefaultRateAndStoresTheAnswer) {
    TempFolder start;
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput("18");
        Program program(start.path(), start.path(), Dialogs::current(), Shell::current(),
                        QDate(2026, 3, 20));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "");
        EXPECT_EQ(dialogs.shown()[0].text, "ДДС");
        EXPECT_EQ(dialogs.shown()[0].preset, "20%");
        EXPECT_EQ(program.lineTableWindow()->table().vatCaptionBg,
                  "Данъчна ставка 18%\nразмер на данъка");

        // Every screen exists, hidden, until the menu is shown; none has reached the display
        // yet (a native window costs the start-up a trip to it).
        for (QWidget* w : {static_cast<QWidget*>(program.menu()),
                           static_cast<QWidget*>(program.lineTableWindow()),
                           static_cast<QWidget*>(program.registerBrowser()),
                           static_cast<QWidget*>(program.documentPage()),
                           static_cast<QWidget*>(program.printDialog())}) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_FALSE(w->testAttribute(Qt::WA_WState_Created)) << w->objectName().toStdString();
        }
        EXPECT_EQ(program.printDialog()->findChild<QToolButton*>("SpeedButton1"), nullptr);
        // Closing the shown menu succeeds, and that close writes the settings file read back after
        // the block.
        program.menu()->show();
        EXPECT_TRUE(program.menu()->close());
    }
    // From 2026 on a new folder also stores the euro as the document's currency, in a fifth line.
    EXPECT_EQ(start.read("Emem.txt"),
              QByteArray("18\r\n\xD4\xC0\xCA\xD2\xD3\xD0\xC0 / INVOICE\r\n\r\n") +
                  QByteArray(76, '.') + "\r\nEUR\r\n");

    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);  // Cancel keeps the offered text
    // This constructor takes no date. It reads the rate the first run stored and offers it as the
    // preset.
    Program again(start.path(), Dialogs::current(), Shell::current());
    EXPECT_EQ(dialogs.shown()[0].preset, "18");
    EXPECT_EQ(again.lineTableWindow()->settings().line(DocumentSettings::VatRate), "18");
}

// The page opens maximized the first time; restored by the person, it opens restored again.
TEST(Program, ThePageOpensMaximizedOnlyTheFirstTime) {
    // The first show opens the page maximized.
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    DocumentPage* page = program.documentPage();
    page->show();
    EXPECT_TRUE(page->windowState() & Qt::WindowMaximized);
    // The person restores the page and closes it. The next show keeps it restored at 926 × 549.
    page->setWindowState(Qt::WindowNoState);
    page->close();
    page->show();
    // The window state change arrives through events, so they are processed before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(page->size(), QSize(926, 549));
}

// The tiles form a two-column grid of 180 × 120 cells. Each tile is enabled, has an icon and uses
// bold 13-pixel text. The menu itself is 360 × 720 at the screen origin.
TEST(Program, MenuHasItsTilesAtTheirPlaces) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    MainMenu* menu = program.menu();
    EXPECT_EQ(menu->windowTitle(), "Quillmar 2007 - Меню");
    EXPECT_EQ(menu->size(), QSize(360, 720));
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    const std::pair<QToolButton*, std::pair<QString, QPoint>> tiles[] = {
        {child<QToolButton>(menu, "SpeedButton5"), {"Собствени фирми", {0, 0}}},
        {child<QToolButton>(menu, "SpeedButton2"), {"Таблица", {180, 0}}},
        {child<QToolButton>(menu, "SpeedButton6"), {"Банкови сметки", {0, 120}}},
        {child<QToolButton>(menu, "SpeedButton4"), {"Към фактурата", {180, 120}}},
        {child<QToolButton>(menu, "SpeedButton3"), {"Стоки и Услуги", {0, 240}}},
        {child<QToolButton>(menu, "SpeedButton1"), {"Отпечатай и съхрани", {180, 240}}},
        {child<QToolButton>(menu, "SpeedButton7"), {"Клиенти", {0, 360}}},
        {child<QToolButton>(menu, "SpeedButton9"), {"Валута", {180, 360}}},
        // The ninth, in the middle of a fifth row.
        {child<QToolButton>(menu, "IssuedDocumentsButton"), {"Издадени документи", {90, 480}}},
        // The backup's two, in a sixth.
        {child<QToolButton>(menu, "BackupButton"), {"Резервно копие", {0, 600}}},
        {child<QToolButton>(menu, "RestoreButton"), {"Възстанови", {180, 600}}},
    };
    for (const auto& [button, expected] : tiles) {
        EXPECT_EQ(button->text(), expected.first);
        EXPECT_EQ(button->geometry(), QRect(expected.second, QSize(180, 120)));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pixelSize(), 13);
    }
}

// A fresh table shows the caption row and one more, a disabled grid, zero totals and the default
// 20% tax caption.
TEST(Program, TableTileShowsTheLineTableScreen) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    QTest::mouseClick(child<QToolButton>(program.menu(), "SpeedButton2"), Qt::LeftButton);
    LineTableWindow* form1 = program.lineTableWindow();
    ASSERT_TRUE(form1->isVisible());
    EXPECT_EQ(child<QTableView>(form1, "StringGrid1")->model()->rowCount(), 2);
    EXPECT_EQ(child<QTableView>(form1, "StringGrid1")->model()->index(0, 4).data().toString(),
              "Ед. цена " + form1->homeCurrency());
    EXPECT_FALSE(child<QTableView>(form1, "StringGrid1")->isEnabled());
    EXPECT_EQ(child<QLabel>(form1, "Label7")->text(), "0");
    EXPECT_EQ(child<QLabel>(form1, "Label3")->text(), "0");
    EXPECT_EQ(child<QLabel>(form1, "Label5")->text(), "0");
    EXPECT_EQ(child<QLabel>(form1, "Label2")->text(), "Данъчна ставка 20%\nразмер на данъка");

    // Closing only hides it; the tile brings the same table back.
    ArticleEntry entry;
    entry.unitPrice = "2";
    entry.quantity = "3";
    form1->setEntry(entry);
    // 2 × 3 = 6.00 plus 20% gives the 7.20 and the third row that are seen after the tile reopens
    // the window.
    QTest::mouseClick(child<QToolButton>(form1, "SpeedButton1"),
                      Qt::LeftButton);  // hidden buttons still click
    form1->close();
    EXPECT_FALSE(form1->isVisible());
    QTest::mouseClick(child<QToolButton>(program.menu(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(child<QTableView>(form1, "StringGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(child<QLabel>(form1, "Label5")->text(), "7.20");
}

TEST(Program, SettingsThatCannotBeWrittenStillLetTheMenuClose) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    // A folder in the place of the settings file cannot be replaced by a file.
    ASSERT_TRUE(QDir(start.path()).mkdir("Emem.txt"));
    // The path the error text must quote.
    const QString path = DocumentSettings::filePath(start.path());

    // The error once, with the path and the reason; "No" keeps the run going.
    dialogs.expectError();
    dialogs.expectQuestion(false);
    EXPECT_FALSE(program.menu()->close());
    EXPECT_TRUE(program.menu()->isVisible());
    ASSERT_EQ(dialogs.errors().size(), 1);
    const QString error = dialogs.errors()[0];
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // More than three characters after the path means a reason follows it.
    EXPECT_GT(error.size(), error.indexOf(path) + path.size() + 3) << "no reason given";
    ASSERT_EQ(dialogs.questions().size(), 1);
    EXPECT_TRUE(dialogs.questions()[0].contains("без запис"))
        << dialogs.questions()[0].toStdString();
    EXPECT_TRUE(dialogs.questions()[0].contains("следващото стартиране"));

    // "Yes" closes the menu without the settings.
    dialogs.expectError();
    dialogs.expectQuestion(true);
    EXPECT_TRUE(program.menu()->close());
    EXPECT_FALSE(program.menu()->isVisible());
    EXPECT_EQ(dialogs.errors().size(), 2);
    // The folder is left in place, so nothing was written over it.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The stored value abc is offered as the preset. Answering abc again brings a message and a second
// prompt, and the cancel falls back to 20% without storing abc.
TEST(Program, AnInvalidStoredRateIsAskedAgainAndNeverKept) {
    TempFolder start;
    start.write("Emem.txt", "abc\r\n");
    ScriptedDialogs dialogs;
    dialogs.expectInput("abc");
    dialogs.expectMessage();
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    EXPECT_EQ(dialogs.shown()[0].preset, "abc");
    // shown[1] is the message between the two prompts.
    EXPECT_EQ(dialogs.shown()[2].preset, "abc");
    EXPECT_DOUBLE_EQ(program.lineTableWindow()->table().vatFraction, 0.2);
    EXPECT_EQ(program.lineTableWindow()->settings().line(DocumentSettings::VatRate), "20%");
}

// The start script and the desktop menu enter the user's data folder; the pictures of printed
// pages must land in that same folder's DB, even when the XDG data home points elsewhere.
TEST(Program, PicturesGoToTheDataFolderTheProgramStartsIn) {
    TempFolder root;
    const QString saved = QDir::currentPath();
    ScopedEnv start("QUILLMAR_START", root.file("books").toLocal8Bit().constData());
    ScopedEnv dataHome("XDG_DATA_HOME", root.file("xdg").toLocal8Bit().constData());
    // The folder comes from QUILLMAR_START, not XDG_DATA_HOME. It becomes the current directory
    // and gets a DB folder with customer.db.
    const QString folder = enterUserDataFolder(QM_MEDIUM_DB_DIR);
    EXPECT_EQ(folder, root.file("books"));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_TRUE(QFileInfo::exists(root.file("books/DB/customer.db")));
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(std::nullopt);
        Program program(QDir::currentPath(), Dialogs::current(), Shell::current());
        EXPECT_EQ(program.imageFolder(), root.file("books/DB"));
    }
    // The current directory is process-wide, so it is restored before the next program is built.
    QDir::setCurrent(saved);

    // A data folder without DB, as when the program is started elsewhere: DB is made for the
    // picture rather than the print failing.
    start.set(root.file("other").toLocal8Bit().constData());
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    TempFolder elsewhere;
    // The program's own folder differs from the start folder, yet imageFolder follows
    // QUILLMAR_START, and DB exists there afterwards.
    Program program(elsewhere.path(), Dialogs::current(), Shell::current());
    EXPECT_EQ(program.imageFolder(), root.file("other/DB"));
    EXPECT_TRUE(QFileInfo(root.file("other/DB")).isDir());
}

// Each register tile opens the one browser on its own file. The last one, currency.db, holds the
// two seeded records.
TEST(Program, RegisterTilesOpenTheBrowserOnTheirRegister) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    MainMenu* menu = program.menu();
    const std::pair<QToolButton*, QString> tiles[] = {
        {child<QToolButton>(menu, "SpeedButton5"), "Firm.db"},
        {child<QToolButton>(menu, "SpeedButton6"), "Details.db"},
        {child<QToolButton>(menu, "SpeedButton3"), "stock.db"},
        {child<QToolButton>(menu, "SpeedButton7"), "customer.db"},
        {child<QToolButton>(menu, "SpeedButton9"), "currency.db"},
    };
    for (const auto& [tile, file] : tiles) {
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_TRUE(program.registerBrowser()->isVisible()) << file.toStdString();
        EXPECT_EQ(program.registerBrowser()->table().fileName(), file);
    }
    ASSERT_EQ(program.registerBrowser()->table().fileName(), "currency.db");
    EXPECT_EQ(program.registerBrowser()->table().recordCount(), 2);
}

// Without a DB folder the customer tile reports one error, the browser stays hidden and the menu
// stays up.
TEST(Program, MissingRegisterIsReportedAndTheMenuGoesOn) {
    TempFolder start;  // no DB folder at all
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    dialogs.expectError();
    QTest::mouseClick(child<QToolButton>(program.menu(), "SpeedButton7"), Qt::LeftButton);
    EXPECT_FALSE(program.registerBrowser()->isVisible());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(program.menu()->isVisible());
}

}  // namespace

namespace {

// The backup tile writes an archive where the person says and offers a second place for the
// automatic ones; the restore tile checks the archive, refuses a damaged one with nothing
// changed, and otherwise asks, saying what the archive holds, puts it in place and starts the
// program again on it; the close takes the day's automatic backup, in the second place too.
TEST(Program, BackupAndRestoreTilesAndTheBackupOnClose) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    RecordingShell shell;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    const QString archive = start.file("copy.zip");

    TempFolder usb;
    // The backup tile asks for the archive path, reports where it wrote, asks about a second place
    // for the automatic backups and then takes that folder. The answers are queued in that order.
    dialogs.expectSaveFile(archive);
    dialogs.expectMessage();
    dialogs.expectQuestion(true);
    dialogs.expectOpenFolder(usb.path());
    QTest::mouseClick(child<QToolButton>(program.menu(), "BackupButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(archive)) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(archive));
    ASSERT_EQ(dialogs.questions().size(), 1);
    EXPECT_TRUE(dialogs.questions()[0].contains("се пазят само в"))
        << dialogs.questions()[0].toStdString();

    // A page printed after the backup is not in it.
    start.write("DB/EInvFirm1_0000000001_.bmp", "BM");
    // Cutting the last 50 bytes damages the archive so that its check fails.
    start.write("bad.zip", start.read("copy.zip").chopped(50));
    dialogs.expectOpenFile(start.file("bad.zip"));
    dialogs.expectError();
    QTest::mouseClick(child<QToolButton>(program.menu(), "RestoreButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains("Нищо не е променено"))
        << dialogs.errors()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(start.file("DB/EInvFirm1_0000000001_.bmp")));
    // No restart is requested for the refused archive.
    EXPECT_TRUE(shell.log.isEmpty());

    dialogs.expectOpenFile(archive);
    dialogs.expectQuestion(true);
    dialogs.expectMessage();
    QTest::mouseClick(child<QToolButton>(program.menu(), "RestoreButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.questions().size(), 2);
    EXPECT_TRUE(dialogs.questions()[1].startsWith("Архивът \"" + archive + "\" е проверен"))
        << dialogs.questions()[1].toStdString();
    // The archive was made before this picture was written, so restoring it removes the picture.
    EXPECT_FALSE(QFileInfo::exists(start.file("DB/EInvFirm1_0000000001_.bmp")));
    EXPECT_TRUE(QFileInfo::exists(start.file("DB/Firm.db")));
    // The restart repeats the running program's path and arguments. With no arguments, the
    // trailing space is trimmed.
    EXPECT_EQ(shell.log, QStringList{"startProgram " + QCoreApplication::applicationFilePath() +
                                     " " + QCoreApplication::arguments().mid(1).join(' ')}
                             .replaceInStrings(QRegularExpression(" $"), ""));
    EXPECT_TRUE(dialogs.allAnswered());

    // Closing takes one automatic backup named after today's date, and a file of the same name
    // appears in the second place.
    EXPECT_TRUE(program.menu()->close());
    const QStringList automatic =
        QDir(start.file("Backups"))
            .entryList({QDate::currentDate().toString(Qt::ISODate) + " *.zip"});
    EXPECT_EQ(automatic.size(), 1);
    EXPECT_EQ(QDir(usb.path()).entryList(QDir::Files), automatic);
}

// With a file standing where the Backups folder belongs, the close shows one message about the
// missing automatic backup, still closes, and the settings file is still written.
TEST(Program, AFailedAutomaticBackupIsSaidOnceAndTheProgramClosesAllTheSame) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), start.path(), Dialogs::current(), Shell::current());
    program.menu()->show();
    start.write("Backups", "a file where the folder should be");
    dialogs.expectMessage();
    EXPECT_TRUE(program.menu()->close());
    EXPECT_FALSE(program.menu()->isVisible());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("автоматично резервно копие не беше направено"))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(start.file("Emem.txt")));
}

}  // namespace
