// The user paths that screens reached through their members never walked: the search typed
// into the focused field, a grid cell filled by a double-click and typing, the line table's
// lists typed into with focus, the logo loaded by a click on its picture, the line table's
// right-click menu and the "Отпечатай и съхрани" tile.

#include "UserPath.h"
#include "core/invoice/DocumentSettings.h"
#include "core/invoice/HomeCurrency.h"
#include "support/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStringDecoder>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

const QString kFirm = QStringLiteral("Фирма");
const QString kNumber = QStringLiteral("Пор. №");
const QString kQuantity = QStringLiteral("К-во");

// A right-click as the mouse gives it: through the window, which turns it into a context menu
// event for the control under the pointer. The menu that opens, or null.
QMenu* rightClick(QWidget* w, const QPoint& at) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, w->mapTo(top, at));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* actionNamed(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

QString cellText(const QAbstractItemView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

QStringList rowOf(const QAbstractItemView* view, int row) {
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells;
}

TEST_F(UserPath, SearchTypedIntoTheFocusedFieldFindsTheCustomerAndTakesIt) {
    startProgram();
    clickTile("Клиенти");
    ASSERT_TRUE(isActive("Form4"));
    auto* search = control<QLineEdit>("Form4", "Edit1");
    auto* grid = control<QTableView>("Form4", "DBGrid1");
    ASSERT_TRUE(search && grid);
    const int firm = columnOf(grid, kFirm);
    ASSERT_GE(firm, 0);

    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(focusedControl(), "Edit1");
    typeIntoFocus("ал");
    EXPECT_EQ(search->text(), "ал");
    EXPECT_EQ(cellText(grid, grid->currentIndex().row(), firm), "Алфа Трейд ЕООД");
    EXPECT_EQ(grid->model()->rowCount(), 2);  // both names sort at or after "ал"

    // The whole name, in another case, narrows the grid to its record.
    typeIntoFocus("ФА ТРЕЙД ЕООД");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cellText(grid, 0, firm), "Алфа Трейд ЕООД");

    QTest::mouseClick(control<QToolButton>("Form4", "SpeedButton2"), Qt::LeftButton);  // "Добави"
    EXPECT_EQ(pageText("Label33"), "Алфа Трейд ЕООД");
    EXPECT_EQ(pageText("Label65"), "203040506");
    EXPECT_EQ(pageText("Label29"), "Пловдив, бул. Марица 12");
}

TEST_F(UserPath, GridCellTakesADoubleClickAndTypingAndIsStoredOnLeavingTheRow) {
    startProgram();
    clickTile("Стоки и Услуги");
    ASSERT_TRUE(isActive("Form4"));
    auto* grid = control<QTableView>("Form4", "DBGrid1");
    ASSERT_NE(grid, nullptr);
    const int number = columnOf(grid, kNumber), quantity = columnOf(grid, kQuantity);
    ASSERT_TRUE(number >= 0 && quantity >= 0);
    int row = 0;
    while (row < grid->model()->rowCount() && cellText(grid, row, number) != "X-1")
        ++row;
    ASSERT_LT(row, grid->model()->rowCount());

    const auto typeIntoCell = [&](const QString& text) {
        // A double-click: a click, then the second press that the desktop reports as one.
        const QPoint cell = cellCentre(grid, row, quantity);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr)
            << "no cell editor has the focus";
        ASSERT_EQ(focusedControl(), "DBGrid1");
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(text);
        pressKey(Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the cell on its next turn
    };
    const QString stored = "SELECT \"К-во\" FROM stock WHERE \"Пор. №\" = 'X-1'";

    dialogs.expectError();
    typeIntoCell("три");
    EXPECT_EQ(dialogs.errors(), QStringList{"\"три\" не е валидно число"});
    EXPECT_EQ(cellText(grid, row, quantity), "5");

    typeIntoCell("12.5");
    EXPECT_EQ(cellText(grid, row, quantity), "12.5");
    EXPECT_EQ(start.rows("stock.db", stored), QStringList{"5"}) << "stored before the row is left";

    // A click on another row leaves the record, which stores it.
    ASSERT_TRUE(clickRow(grid, kNumber, "A-100"));
    EXPECT_EQ(start.rows("stock.db", stored), QStringList{"12.5"});
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(UserPath, LineTableListsTypedWithFocusReachThePageAndTheSettingsFile) {
    // Texts typed whole: a list item, a text no note item starts with, a ground item.
    const QString proforma = "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE";
    const QString note = "Известие за корекция";
    const QString ground = "чл. 113, ал. 9";
    startProgram();
    clickTile("Таблица");
    ASSERT_TRUE(isActive("Form1"));
    auto* type = control<QComboBox>("Form1", "ComboBox2");
    ASSERT_TRUE(type && type->lineEdit());

    QTest::mouseClick(type->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(focusedControl(), "ComboBox2");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(proforma);
    EXPECT_EQ(pageText("Label1"), proforma);

    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "ComboBox1");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(note);
    EXPECT_EQ(pageText("Label21"), note);

    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "ComboBox4");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(ground);
    EXPECT_EQ(pageText("Label19"), ground);

    endProgram();
    QStringDecoder cp1251("windows-1251");
    const QString file = cp1251(startFile("Emem.txt"));
    EXPECT_EQ(file, "20%\r\n" + proforma + "\r\n" + note + "\r\n" + ground + "\r\n");
}

TEST_F(UserPath, LogoIsLoadedByAClickOnItsPicture) {
    TempFolder pictures;
    // A blue mark on white: the page's logo lets the white of its corner show the page.
    QImage blue(30, 12, QImage::Format_RGB32);
    blue.fill(Qt::white);
    {
        QPainter painter(&blue);
        painter.fillRect(QRect(2, 2, 26, 8), QColor(0, 0, 200));
    }
    ASSERT_TRUE(blue.save(pictures.file("logo.png"), "PNG"));

    startProgram();
    clickTile("Собствени фирми");
    ASSERT_TRUE(isActive("Form4"));
    auto* picture = control<QWidget>("Form4", "DBImage1");
    ASSERT_TRUE(picture && picture->isVisible());
    dialogs.expectPicture(pictures.file("logo.png"));
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_TRUE(dialogs.allAnswered());

    EXPECT_EQ(picture->grab().toImage().pixelColor(5, 5), QColor(0, 0, 200));
    const QStringList hex = start.rows("Firm.db", "SELECT hex(\"Лого\") FROM Firm");
    ASSERT_EQ(hex.size(), 1);
    const QByteArray stored = QByteArray::fromHex(hex[0].toLatin1());
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(stored, "BMP").size(), QSize(30, 12));

    // "Добави" puts the firm on the page, the logo with it.
    QTest::mouseClick(control<QToolButton>("Form4", "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(pageText("Label46"), "Квилмар Софт ООД");
    auto* logo = control<QWidget>("Doc", "Image2");
    ASSERT_NE(logo, nullptr);
    const QImage shown = logo->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(0, 0, 200));
}

TEST_F(UserPath, LineTableRightClickMenuAddsAnEmptyRowAndClearsTheTable) {
    startProgram();
    clickTile("Таблица");
    ASSERT_TRUE(isActive("Form1"));
    auto* table = control<QTableView>("Form1", "StringGrid1");
    ASSERT_NE(table, nullptr);
    // Without an article the table takes no changes, and a right-click opens nothing.
    EXPECT_EQ(rightClick(table->viewport(), cellCentre(table, 1, 1)), nullptr);

    clickTile("Стоки и Услуги");
    ASSERT_TRUE(isActive("Form4"));
    ASSERT_TRUE(clickRow(control<QTableView>("Form4", "DBGrid1"), kNumber, "A-100"));
    dialogs.expectInput("4");
    QTest::mouseClick(control<QToolButton>("Form4", "SpeedButton2"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.allAnswered());

    clickTile("Таблица");
    ASSERT_TRUE(isActive("Form1"));
    ASSERT_EQ(table->model()->rowCount(), 3);  // two caption rows and the article
    EXPECT_EQ(rowOf(table, 2).mid(0, 4), QStringList({"1", "Тонер касета", "бр.", "4"}));

    QMenu* menu = rightClick(table->viewport(), cellCentre(table, 2, 1));
    ASSERT_NE(menu, nullptr);
    QAction* emptyRow = actionNamed(menu, "Добави празен ред");
    ASSERT_NE(emptyRow, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(emptyRow).center());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(rowOf(table, 3), QStringList(8, QString()));
    EXPECT_EQ(rowOf(table, 2).mid(0, 4), QStringList({"1", "Тонер касета", "бр.", "4"}));

    // The second item, chosen from the keyboard.
    menu = rightClick(table->viewport(), cellCentre(table, 3, 1));
    ASSERT_NE(menu, nullptr);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "Изчисти всичко");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(rowOf(table, 1)[1], "Description");
}

TEST_F(UserPath, PrintTileComposesThePageOnceAndOpensThePrintDialog) {
    TempFolder printed;
    // Documents of today are issued in euro: the start folder keeps it as its home currency.
    DocumentSettings euro;
    euro.setHomeCurrencyCode(HomeCurrency::euro().code);
    euro.save(start.path());
    startProgram();
    clickTile("Клиенти");
    ASSERT_TRUE(isActive("Form4"));
    ASSERT_TRUE(clickRow(control<QTableView>("Form4", "DBGrid1"), kFirm, "Алфа Трейд ЕООД"));
    QTest::mouseClick(control<QToolButton>("Form4", "SpeedButton2"), Qt::LeftButton);
    clickTile("Стоки и Услуги");
    ASSERT_TRUE(isActive("Form4"));
    ASSERT_TRUE(clickRow(control<QTableView>("Form4", "DBGrid1"), kNumber, "A-100"));
    dialogs.expectInput("2");
    QTest::mouseClick(control<QToolButton>("Form4", "SpeedButton2"), Qt::LeftButton);

    clickTile("Отпечатай и съхрани");
    ASSERT_TRUE(window("Doc") && window("Doc")->isVisible());
    ASSERT_TRUE(window("PrintDlgNik") && window("PrintDlgNik")->isVisible());
    // 2 × 12.50 = 25.00, with 20 % VAT 30.00; the firm's counter 41 proposes 42.
    EXPECT_TRUE(pageText("Label15").startsWith("№ 0000000042 / Дата(Date): "))
        << pageText("Label15").toStdString();
    EXPECT_EQ(pageText("Label33"), "Алфа Трейд ЕООД");
    EXPECT_EQ(pageText("Label3"), "30.00 EUR");

    // A field filled in on the page stays when the tile is used again: it composes once a run.
    dialogs.expectInput("По банков път / Bank transfer");
    QTest::mouseClick(control<QWidget>("Doc", "Label37"), Qt::LeftButton);
    EXPECT_EQ(pageText("Label37"), "По банков път / Bank transfer");
    window("PrintDlgNik")->close();
    clickTile("Отпечатай и съхрани");
    EXPECT_EQ(pageText("Label37"), "По банков път / Bank transfer");
    ASSERT_TRUE(window("PrintDlgNik")->isVisible());

    // The original, through the print dialog's first button.
    dialogs.expectPrint(printed.file("printed.pdf"));
    QTest::mouseClick(control<QToolButton>("PrintDlgNik", "SpeedButton1"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(" | ").toStdString();
    const QString original = install.file("DB/EInvFirm1_0000000042_.bmp");
    EXPECT_TRUE(QFileInfo::exists(original));
    EXPECT_EQ(shell.log, QStringList{"printFile " + original});
    EXPECT_EQ(start.rows("Firm.db", "SELECT \"Фактура №\" FROM Firm"), QStringList{"0000000042"});
    endProgram();
}

}  // namespace
