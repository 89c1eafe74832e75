#include "app/MainMenu.h"
#include "app/Program.h"
#include "invoice/LineTableWindow.h"
#include "registers/RegisterBrowser.h"
#include "registers/SeedRegisters.h"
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

TEST(Program, FirstRunAsksTheDefaultRateAndStoresTheAnswer) {
    TempFolder start;
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput("18");
        Program program(start.path(), start.path(), QDate(2026, 3, 20));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "");
        EXPECT_EQ(dialogs.shown()[0].text, "ДДС");
        EXPECT_EQ(dialogs.shown()[0].preset, "20%");
        EXPECT_EQ(program.Form1()->table().vatCaptionBg, "Данъчна ставка 18%\nразмер на данъка");

        // Every screen exists, hidden, until the menu is shown.
        for (QWidget* w :
             {static_cast<QWidget*>(program.Main()), static_cast<QWidget*>(program.Form1()),
              static_cast<QWidget*>(program.Form4())})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        program.Main()->show();
        EXPECT_TRUE(program.Main()->close());
    }
    // From 2026 on a new folder also stores the euro as the document's currency, in a fifth line.
    EXPECT_EQ(start.read("Emem.txt"),
              QByteArray("18\r\n\xD4\xC0\xCA\xD2\xD3\xD0\xC0 / INVOICE\r\n\r\n") +
                  QByteArray(76, '.') + "\r\nEUR\r\n");

    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);  // Cancel keeps the offered text
    Program again(start.path());
    EXPECT_EQ(dialogs.shown()[0].preset, "18");
    EXPECT_EQ(again.Form1()->settings().line(DocumentSettings::VatRate), "18");
}

TEST(Program, MenuHasItsTilesAtTheirPlaces) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    MainMenu* menu = program.Main();
    EXPECT_EQ(menu->windowTitle(), "Quillmar 2007 - Меню");
    EXPECT_EQ(menu->size(), QSize(360, 720));
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    const std::pair<QToolButton*, std::pair<QString, QPoint>> tiles[] = {
        {menu->ownFirmsTile, {"Собствени фирми", {0, 0}}},
        {menu->tableTile, {"Таблица", {180, 0}}},
        {menu->bankAccountsTile, {"Банкови сметки", {0, 120}}},
        {menu->toInvoiceTile, {"Към фактурата", {180, 120}}},
        {menu->goodsTile, {"Стоки и Услуги", {0, 240}}},
        {menu->printAndStoreTile, {"Отпечатай и съхрани", {180, 240}}},
        {menu->customersTile, {"Клиенти", {0, 360}}},
        {menu->currenciesTile, {"Валута", {180, 360}}},
        // The ninth, in the middle of a fifth row.
        {menu->issuedDocumentsTile, {"Издадени документи", {90, 480}}},
        // The backup's two, in a sixth.
        {menu->backupTile, {"Резервно копие", {0, 600}}},
        {menu->restoreTile, {"Възстанови", {180, 600}}},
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

TEST(Program, TableTileShowsTheLineTableScreen) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    program.Main()->show();
    QTest::mouseClick(program.Main()->tableTile, Qt::LeftButton);
    LineTableWindow* form1 = program.Form1();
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
    QTest::mouseClick(child<QToolButton>(form1, "SpeedButton1"),
                      Qt::LeftButton);  // hidden buttons still click
    form1->close();
    EXPECT_FALSE(form1->isVisible());
    QTest::mouseClick(program.Main()->tableTile, Qt::LeftButton);
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(child<QTableView>(form1, "StringGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(child<QLabel>(form1, "Label5")->text(), "7.20");
}

TEST(Program, SettingsThatCannotBeWrittenStillLetTheMenuClose) {
    TempFolder start;
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    program.Main()->show();
    // A folder in the place of the settings file cannot be replaced by a file.
    ASSERT_TRUE(QDir(start.path()).mkdir("Emem.txt"));
    const QString path = DocumentSettings::filePath(start.path());

    // The error once, with the path and the reason; "No" keeps the run going.
    dialogs.expectError();
    dialogs.expectQuestion(false);
    EXPECT_FALSE(program.Main()->close());
    EXPECT_TRUE(program.Main()->isVisible());
    ASSERT_EQ(dialogs.errors().size(), 1);
    const QString error = dialogs.errors()[0];
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_GT(error.size(), error.indexOf(path) + path.size() + 3) << "no reason given";
    ASSERT_EQ(dialogs.questions().size(), 1);
    EXPECT_TRUE(dialogs.questions()[0].contains("без запис"))
        << dialogs.questions()[0].toStdString();
    EXPECT_TRUE(dialogs.questions()[0].contains("следващото стартиране"));

    // "Yes" closes the menu without the settings.
    dialogs.expectError();
    dialogs.expectQuestion(true);
    EXPECT_TRUE(program.Main()->close());
    EXPECT_FALSE(program.Main()->isVisible());
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(Program, AnInvalidStoredRateIsAskedAgainAndNeverKept) {
    TempFolder start;
    start.write("Emem.txt", "abc\r\n");
    ScriptedDialogs dialogs;
    dialogs.expectInput("abc");
    dialogs.expectMessage();
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    EXPECT_EQ(dialogs.shown()[0].preset, "abc");
    EXPECT_EQ(dialogs.shown()[2].preset, "abc");
    EXPECT_DOUBLE_EQ(program.Form1()->table().vatFraction, 0.2);
    EXPECT_EQ(program.Form1()->settings().line(DocumentSettings::VatRate), "20%");
}

// The start script and the desktop menu enter the user's data folder; the pictures of printed
// pages must land in that same folder's DB, even when the XDG data home points elsewhere.
TEST(Program, PicturesGoToTheDataFolderTheProgramStartsIn) {
    TempFolder root;
    const QString saved = QDir::currentPath();
    ScopedEnv start("QUILLMAR_START", root.file("books").toLocal8Bit().constData());
    ScopedEnv dataHome("XDG_DATA_HOME", root.file("xdg").toLocal8Bit().constData());
    const QString folder = enterUserDataFolder(QM_MEDIUM_DB_DIR);
    EXPECT_EQ(folder, root.file("books"));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_TRUE(QFileInfo::exists(root.file("books/DB/customer.db")));
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(std::nullopt);
        Program program(QDir::currentPath());
        EXPECT_EQ(program.imageFolder(), root.file("books/DB"));
    }
    QDir::setCurrent(saved);

    // A data folder without DB, as when the program is started elsewhere: DB is made for the
    // picture rather than the print failing.
    start.set(root.file("other").toLocal8Bit().constData());
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    TempFolder elsewhere;
    Program program(elsewhere.path());
    EXPECT_EQ(program.imageFolder(), root.file("other/DB"));
    EXPECT_TRUE(QFileInfo(root.file("other/DB")).isDir());
}

TEST(Program, RegisterTilesOpenTheBrowserOnTheirRegister) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    program.Main()->show();
    MainMenu* menu = program.Main();
    const std::pair<QToolButton*, QString> tiles[] = {
        {menu->ownFirmsTile, "Firm.db"},       {menu->bankAccountsTile, "Details.db"},
        {menu->goodsTile, "stock.db"},         {menu->customersTile, "customer.db"},
        {menu->currenciesTile, "currency.db"},
    };
    for (const auto& [tile, file] : tiles) {
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_TRUE(program.Form4()->isVisible()) << file.toStdString();
        EXPECT_EQ(program.Form4()->Table1.fileName(), file);
    }
    ASSERT_EQ(program.Form4()->Table1.fileName(), "currency.db");
    EXPECT_EQ(program.Form4()->Table1.recordCount(), 2);
}

TEST(Program, MissingRegisterIsReportedAndTheMenuGoesOn) {
    TempFolder start;  // no DB folder at all
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path());
    program.Main()->show();
    dialogs.expectError();
    QTest::mouseClick(program.Main()->customersTile, Qt::LeftButton);
    EXPECT_FALSE(program.Form4()->isVisible());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(program.Main()->isVisible());
}

}  // namespace

namespace {

// The backup tile writes an archive where the person says; the restore tile checks the archive,
// refuses a damaged one with nothing changed, and otherwise puts it in place and starts the
// program again on it; the close takes the day's automatic backup.
TEST(Program, BackupAndRestoreTilesAndTheBackupOnClose) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    RecordingShell shell;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), start.path());
    program.Main()->show();
    const QString archive = start.file("copy.zip");

    dialogs.expectSaveFile(archive);
    dialogs.expectMessage();
    QTest::mouseClick(program.Main()->backupTile, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(archive)) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(archive));

    // A page printed after the backup is not in it.
    start.write("DB/EInvFirm1_0000000001_.bmp", "BM");
    start.write("bad.zip", start.read("copy.zip").chopped(50));
    dialogs.expectOpenFile(start.file("bad.zip"));
    dialogs.expectQuestion(true);
    dialogs.expectError();
    QTest::mouseClick(program.Main()->restoreTile, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains("Нищо не е променено"))
        << dialogs.errors()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(start.file("DB/EInvFirm1_0000000001_.bmp")));
    EXPECT_TRUE(shell.log.isEmpty());

    dialogs.expectOpenFile(archive);
    dialogs.expectQuestion(true);
    dialogs.expectMessage();
    QTest::mouseClick(program.Main()->restoreTile, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(start.file("DB/EInvFirm1_0000000001_.bmp")));
    EXPECT_TRUE(QFileInfo::exists(start.file("DB/Firm.db")));
    EXPECT_EQ(shell.log, QStringList{"startProgram " + QCoreApplication::applicationFilePath() +
                                     " " + QCoreApplication::arguments().mid(1).join(' ')}
                             .replaceInStrings(QRegularExpression(" $"), ""));
    EXPECT_TRUE(dialogs.allAnswered());

    EXPECT_TRUE(program.Main()->close());
    EXPECT_EQ(QDir(start.file("Backups"))
                  .entryList({QDate::currentDate().toString(Qt::ISODate) + " *.zip"})
                  .size(),
              1);
}

TEST(Program, AFailedAutomaticBackupIsSaidOnceAndTheProgramClosesAllTheSame) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    Program program(start.path(), start.path());
    program.Main()->show();
    start.write("Backups", "a file where the folder should be");
    dialogs.expectMessage();
    EXPECT_TRUE(program.Main()->close());
    EXPECT_FALSE(program.Main()->isVisible());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("автоматично резервно копие не беше направено"))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(start.file("Emem.txt")));
}

}  // namespace
