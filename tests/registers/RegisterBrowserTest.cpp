/*
 * Drives the register browser form4 through the fixture's start folder, the way a user meets it.
 * The tests cover where its controls sit and how they stretch, how each open call lays out the
 * grid, memo and image, how the search box narrows records, and how the section list picks the
 * column and stays readable. They also follow edits, inserts, deletes, exits and takes down to the
 * database files. Results are read back through named child widgets and the folder's SQL rows.
 * Dialog answers are scripted, so every expected error or picture must be queued before the action
 * that asks for it.
 */
#include "BrowserFixture.h"
#include "core/platform/ErrorGuard.h"
#include "core/registers/RegisterTableModel.h"
#include "gui/registers/RegisterImage.h"
#include "gui/registers/RegisterNavigator.h"
#include "support/Printers.h"
#include "support/ScopedCurrentFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Name of the customers' firm field: the section the customers register opens on, and the field
// the search tests read back.
const QString kFirm = QStringLiteral("Фирма");

class RegisterBrowserTest : public BrowserFixture {
protected:
    // Five customers in rowid order; ИВАН and Иванов differ in case, and Д'Арк contains an
    // apostrophe, which gives the search tests case and quoting to handle.
    void addCustomers() {
        folder.addCustomer(QStringLiteral("Явор"), QStringLiteral("111"), QStringLiteral("Русе"));
        folder.addCustomer(QStringLiteral("Иванов"), QStringLiteral("222"),
                           QStringLiteral("Варна"));
        folder.addCustomer(QStringLiteral("Борисов"), QStringLiteral("333"),
                           QStringLiteral("Бургас"));
        folder.addCustomer(QStringLiteral("ИВАН"), QStringLiteral("444"), QStringLiteral("Плевен"));
        folder.addCustomer(QStringLiteral("Д'Арк"), QStringLiteral("555"), QStringLiteral("Шумен"));
    }
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to reach the browser's section handler; the ASSERT returns only
    // from this helper.
    void chooseSection(const QString& name) {
        const int i = child<QComboBox>(form4, "ComboBox1")->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        child<QComboBox>(form4, "ComboBox1")->setCurrentIndex(i);
        emit child<QComboBox>(form4, "ComboBox1")->activated(i);
    }
    QRect gridPlace() const { return child<QTableView>(form4, "DBGrid1")->geometry(); }
};

TEST_F(RegisterBrowserTest, ControlsSitAtTheirPlacesAndFollowTheirAnchors) {
    EXPECT_EQ(form4->size(), QSize(699, 396));
    EXPECT_EQ(child<RegisterNavigator>(form4, "DBNavigator1")->geometry(), QRect(8, 8, 680, 25));
    EXPECT_EQ(child<QLineEdit>(form4, "Edit1")->geometry(), QRect(56, 36, 297, 24));
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->geometry(), QRect(425, 36, 265, 24));
    EXPECT_EQ(gridPlace(), QRect(8, 64, 681, 297));
    EXPECT_EQ(child<QToolButton>(form4, "SpeedButton2")->geometry(), QRect(506, 368, 87, 22));
    EXPECT_EQ(child<QToolButton>(form4, "SpeedButton1")->geometry(), QRect(602, 368, 87, 22));
    EXPECT_EQ(child<QLabel>(form4, "Label1")->text(), u"Търси :");
    EXPECT_EQ(child<QLabel>(form4, "Label2")->text(), u"Раздел :");
    EXPECT_EQ(child<QToolButton>(form4, "SpeedButton2")->text(), u"Добави");
    EXPECT_EQ(child<QToolButton>(form4, "SpeedButton1")->text(), u"Изход");
    EXPECT_EQ(child<QLabel>(form4, "LabelLogo")->text(), u"Лого\n(натиснете върху\nбялото поле)");
    const QStringList tips{
        child<RegisterNavigator>(form4, "DBNavigator1")->firstButton()->toolTip(),
        child<RegisterNavigator>(form4, "DBNavigator1")->lastButton()->toolTip(),
        child<RegisterNavigator>(form4, "DBNavigator1")->insertButton()->toolTip(),
        child<RegisterNavigator>(form4, "DBNavigator1")->deleteButton()->toolTip(),
        child<RegisterNavigator>(form4, "DBNavigator1")->refreshButton()->toolTip()};
    EXPECT_EQ(tips, (QStringList{u"Начален запис"_qs, u"Последен запис"_qs, u"Добави запис"_qs,
                                 u"Изтрий запис"_qs, u"Опресняване"_qs}));
    // Both remembered record numbers are 1 once the fixture has built the windows.
    EXPECT_EQ(run->firmRecNo, 1);
    EXPECT_EQ(run->bankRecNo, 1);

    // The resize adds 100 in width and 50 in height, so the grid grows from 681x297 to 781x347,
    // the navigator widens by 100, and the right-anchored combo box and exit button move right by
    // 100, from 425 to 525 and from 602 to 702.
    form4->show();
    form4->resize(799, 446);
    EXPECT_EQ(gridPlace(), QRect(8, 64, 781, 347));
    EXPECT_EQ(child<RegisterNavigator>(form4, "DBNavigator1")->geometry(), QRect(8, 8, 780, 25));
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->geometry(), QRect(525, 36, 265, 24));
    EXPECT_EQ(child<QToolButton>(form4, "SpeedButton1")->geometry().left(), 702);
}

TEST_F(RegisterBrowserTest, RegistersAreFoundUnderTheStartFolderWhateverTheCurrentFolder) {
    addCustomers();
    TempFolder elsewhere;
    {
        // The current folder changes only inside this block, so seeing the five customers loaded
        // shows that openCustomers found the register without relying on the current folder.
        const ScopedCurrentFolder inElsewhere(elsewhere.path());
        ASSERT_TRUE(inElsewhere.entered());
        form4->openCustomers();
    }
    EXPECT_TRUE(form4->isVisible());
    EXPECT_EQ(form4->windowTitle(), u"КЛИЕНТИ");
    EXPECT_EQ(form4->table().recordCount(), 5);
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->currentText(), kFirm);
    // The eight fields the page prints, the country, the e-mail, the electronic address and the
    // reference.
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->count(), 12);
}

TEST_F(RegisterBrowserTest, ARegisterThatCannotBeOpenedIsReportedAndTheBrowserStaysHidden) {
    // With stock.db removed, the single queued error answers the browser's report; the title and
    // the goods layout are still expected to be set, while the window stays hidden and the table
    // closed.
    QFile::remove(folder.dbFile(QStringLiteral("stock.db")));
    dialogs.expectError();
    EXPECT_FALSE(runGuarded([&] { form4->openGoods(); }));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(u"stock.db"));
    EXPECT_FALSE(form4->isVisible());
    EXPECT_FALSE(form4->table().isOpen());
    EXPECT_EQ(form4->windowTitle(), u"СТОКИ");
    EXPECT_EQ(gridPlace(), QRect(8, 120, 681, 241));
}

TEST_F(RegisterBrowserTest, EachRegisterSetsItsLayoutAndTheNextOneResetsIt) {
    // Every layout ends the grid at y 361: goods at 120 + 241, firm profile at 168 + 193 and
    // currencies at 64 + 297, so the grid gives up its top part to the memo or image panel.
    folder.addGoods(QStringLiteral("1"), QStringLiteral("Болт\nM6"), QStringLiteral("бр."),
                    QStringLiteral("3"), QStringLiteral("1"));
    form4->openGoods();
    EXPECT_EQ(gridPlace(), QRect(8, 120, 681, 241));
    EXPECT_TRUE(child<QPlainTextEdit>(form4, "DBMemo1")->isVisible());
    EXPECT_TRUE(child<QLabel>(form4, "LabelOpisanie")->isVisible());
    EXPECT_FALSE(child<QLabel>(form4, "Label3")->isVisible());
    EXPECT_FALSE(child<RegisterImage>(form4, "DBImage1")->isVisible());
    EXPECT_EQ(form4->memoField(), u"Описание на стока/услуга");
    // The description's embedded newline reaches the memo box unchanged.
    EXPECT_EQ(child<QPlainTextEdit>(form4, "DBMemo1")->toPlainText(), u"Болт\nM6");

    form4->openFirmProfile();
    EXPECT_EQ(gridPlace(), QRect(8, 168, 681, 193));
    EXPECT_FALSE(child<QPlainTextEdit>(form4, "DBMemo1")->isVisible());
    EXPECT_FALSE(child<QLabel>(form4, "LabelOpisanie")->isVisible());
    EXPECT_TRUE(child<RegisterImage>(form4, "DBImage1")->isVisible());
    EXPECT_TRUE(child<QLabel>(form4, "LabelLogo")->isVisible());
    EXPECT_EQ(form4->imageField(), u"Лого");
    EXPECT_EQ(form4->memoField(), QString());

    // Opening another register hides the image and clears the image field, so nothing carries over
    // from the firm profile; currencies offer only two sections.
    form4->openCurrencies();
    EXPECT_EQ(form4->windowTitle(), u"Валута");
    EXPECT_EQ(gridPlace(), QRect(8, 64, 681, 297));
    EXPECT_FALSE(child<RegisterImage>(form4, "DBImage1")->isVisible());
    EXPECT_FALSE(child<QLabel>(form4, "LabelLogo")->isVisible());
    EXPECT_EQ(form4->imageField(), QString());
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->count(), 2);
}

TEST_F(RegisterBrowserTest, ARememberedRecordPastTheEndLeavesTheFirstRecord) {
    // A remembered number beyond the record count falls back to the first record: 5 in the firm
    // register, then 3 kept and 4 reset in the bank details once three rows have been inserted.
    run->firmRecNo = 5;
    form4->openFirmProfile();
    EXPECT_EQ(form4->table().recNo(), 1);
    for (int i = 0; i < 3; ++i)
        folder.exec(QStringLiteral("Details.db"),
                    QStringLiteral("INSERT INTO Details (Bank) VALUES (?)"), {QString::number(i)});
    run->bankRecNo = 3;
    form4->openBankDetails();
    EXPECT_EQ(form4->table().recNo(), 3);
    run->bankRecNo = 4;
    form4->openBankDetails();
    EXPECT_EQ(form4->table().recNo(), 1);
}

TEST_F(RegisterBrowserTest, SectionChangeMovesTheColumnEmptiesTheSearchAndPlacesTheFocus) {
    addCustomers();
    form4->openCustomers();
    // The focus checks need an active window; the typed keys are sent straight to Edit1 while the
    // combo box holds the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form4.get()));
    child<QComboBox>(form4, "ComboBox1")->setFocus();
    typeText(child<QLineEdit>(form4, "Edit1"), QStringLiteral("ив"));
    ASSERT_EQ(form4->table().recordCount(), 3);

    // Choosing a section puts that field in column 0 of the grid and empties the search, which
    // brings back all five records; because there was text to clear, the focus is expected in
    // Edit1.
    chooseSection(QStringLiteral("Идент №"));
    EXPECT_EQ(
        child<QTableView>(form4, "DBGrid1")->model()->headerData(0, Qt::Horizontal).toString(),
        u"Идент №");
    EXPECT_EQ(child<QLineEdit>(form4, "Edit1")->text(), QString());
    EXPECT_EQ(form4->table().recordCount(), 5);
    EXPECT_TRUE(child<QLineEdit>(form4, "Edit1")->hasFocus());

    // This time the search is already empty, and the focus is expected to stay on the list.
    child<QComboBox>(form4, "ComboBox1")->setFocus();
    chooseSection(QStringLiteral("Адрес"));
    EXPECT_TRUE(child<QComboBox>(form4, "ComboBox1")->hasFocus());
    EXPECT_EQ(
        child<QTableView>(form4, "DBGrid1")->model()->headerData(0, Qt::Horizontal).toString(),
        u"Адрес");
}

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 for the
// same colour, 21 for black on white; text should have at least 4.5.
double contrast(QColor a, QColor b) {
    // Each 0..255 channel is linearised: 0 stays 0 and 255 gives (1.055 / 1.055)^2.4 = 1, so
    // white's luminance is 1, black's is 0, and (1 + 0.05) / (0 + 0.05) = 21; max and min make the
    // order of a and b irrelevant.
    const auto luminance = [](QColor c) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `area` of `image`: the area's most common colour is its
// background, the colour farthest from it the text's. 1 when nothing stands out.
double textContrast(const QImage& image, const QRect& area) {
    // Counting includes the right and bottom edges, so the area must lie inside the image; the
    // callers inset or clip it.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The most frequent pixel value becomes the background; on a tie, the one the hash visits
    // first stays.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    // Starting at 1 makes a single-colour area report 1; otherwise the colour with the highest
    // ratio against the background is taken as the text's.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

// The section list, shut and open, shows its texts readably: every item of the open list, the
// current one in its highlight included.
TEST_F(RegisterBrowserTest, SectionListIsReadable) {
    form4->openCustomers();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form4.get()));
    QComboBox* list = child<QComboBox>(form4, "ComboBox1");
    // The rectangle below leaves 3 pixels at the left, top and bottom, and 27 at the right.
    const QImage shut = list->grab().toImage();
    // The text's field, without the frame and the arrow.
    EXPECT_GE(textContrast(shut, QRect(3, 3, list->width() - 30, list->height() - 6)), 4.5);

    // The popup is a separate window, so the test waits until it is exposed before grabbing its
    // viewport.
    list->showPopup();
    QAbstractItemView* items = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
    const QImage open = items->viewport()->grab().toImage();
    // More than two sections ensure the loop checks several rows, the highlighted current one
    // among them.
    ASSERT_GT(list->count(), 2);
    for (int row = 0; row < list->count(); ++row) {
        // Each row's rectangle is clipped to the grabbed viewport; a height under one text line
        // means the row is not shown, and the 2-pixel inset keeps the item's borders out of the
        // count.
        const QRect item = items->visualRect(items->model()->index(row, 0)) & open.rect();
        if (item.height() < list->fontMetrics().height())
            continue;  // scrolled out of the list
        EXPECT_GE(textContrast(open, item.adjusted(2, 2, -2, -2)), 4.5)
            << list->itemText(row).toStdString();
    }
    list->hidePopup();
}

TEST_F(RegisterBrowserTest, TypingNarrowsTheGridAndAnotherRegisterStartsAfresh) {
    addCustomers();
    form4->openCustomers();
    // Typing ИВ makes Иванов current at grid row 1, while the grid is expected to list Явор,
    // Иванов and ИВАН in that order.
    typeText(child<QLineEdit>(form4, "Edit1"), QStringLiteral("ИВ"));
    EXPECT_EQ(form4->table().text(kFirm), u"Иванов");
    EXPECT_EQ(shownValues(kFirm), (QStringList{u"Явор"_qs, u"Иванов"_qs, u"ИВАН"_qs}));
    EXPECT_EQ(child<QTableView>(form4, "DBGrid1")->currentIndex().row(), 1);

    // With the quote added no name matches, so the table is back at five records but keeps Иванов
    // current.
    typeText(child<QLineEdit>(form4, "Edit1"), QStringLiteral("'"));  // "ИВ'" begins no name
    EXPECT_EQ(form4->table().recordCount(), 5);
    EXPECT_EQ(form4->table().text(kFirm), u"Иванов");

    folder.addGoods(QStringLiteral("1"), QStringLiteral("Болт"), QStringLiteral("бр."),
                    QStringLiteral("3"), QStringLiteral("1"));
    // Opening goods empties the search and starts on that register's own first section, out of
    // five; back in customers, д' must find Д'Арк, so the quote is matched as a plain character.
    form4->openGoods();
    EXPECT_EQ(child<QLineEdit>(form4, "Edit1")->text(), QString());
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->currentText(), u"Пор. №");
    EXPECT_EQ(child<QComboBox>(form4, "ComboBox1")->count(), 5);

    form4->openCustomers();
    typeText(child<QLineEdit>(form4, "Edit1"), QStringLiteral("д'"));
    EXPECT_EQ(form4->table().text(kFirm), u"Д'Арк");
    // Reopening customers drops the narrowing: all five records, with the first one current.
    form4->openCustomers();
    EXPECT_EQ(form4->table().recordCount(), 5);
    EXPECT_EQ(form4->table().recNo(), 1);
}

TEST_F(RegisterBrowserTest, ExitHidesTheBrowserAndTheRegisterStaysOpen) {
    addCustomers();
    form4->openCustomers();
    form4->table().setRecNo(4);
    // Exit only hides the window; the table stays open on record 4, and only the next
    // openCustomers goes back to record 1.
    child<QToolButton>(form4, "SpeedButton1")->click();
    EXPECT_FALSE(form4->isVisible());
    EXPECT_TRUE(form4->table().isOpen());
    EXPECT_EQ(form4->table().recNo(), 4);
    EXPECT_EQ(form4->windowTitle(), u"КЛИЕНТИ");
    form4->openCustomers();
    EXPECT_TRUE(form4->isVisible());
    EXPECT_EQ(form4->table().recNo(), 1);
}

// "Изход" stores the open edit at once, a cell still being typed included; a new record
// nothing was typed into is not stored.
TEST_F(RegisterBrowserTest, ExitStoresTheOpenEdit) {
    addCustomers();
    // Reads the firm names straight from customer.db in rowid order, so index 1 is the record
    // chosen by setRecNo(2).
    const auto names = [&] {
        return folder.rows(QStringLiteral("customer.db"),
                           QStringLiteral("SELECT \"Фирма\" FROM customer ORDER BY rowid"));
    };
    const QStringList before = names();
    form4->openCustomers();
    form4->show();
    form4->table().setRecNo(2);
    form4->table().setText(kFirm, QStringLiteral("Поправено"));
    child<QToolButton>(form4, "SpeedButton1")->click();
    EXPECT_FALSE(form4->isVisible());
    QStringList expected = before;
    expected[1] = QStringLiteral("Поправено");
    EXPECT_EQ(names(), expected);

    // A cell still in its editor.
    form4->openCustomers();
    form4->show();
    // The last visible QLineEdit under the grid is the open editor; its text is set without being
    // committed, and Exit must still write it to row 0.
    const QModelIndex index = child<QTableView>(form4, "DBGrid1")->model()->index(0, 0);
    child<QTableView>(form4, "DBGrid1")->setCurrentIndex(index);
    child<QTableView>(form4, "DBGrid1")->edit(index);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : child<QTableView>(form4, "DBGrid1")->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Въведено"));
    child<QToolButton>(form4, "SpeedButton1")->click();
    EXPECT_EQ(names().value(0), QStringLiteral("Въведено"));

    form4->openCustomers();
    form4->show();
    // A new record with nothing typed is dropped on Exit, so the row count stays as before and no
    // scripted dialog is left waiting.
    child<RegisterNavigator>(form4, "DBNavigator1")->insertButton()->click();
    child<QToolButton>(form4, "SpeedButton1")->click();
    EXPECT_EQ(names().size(), before.size());
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(RegisterBrowserTest, GridEditsAreCheckedAndSavedWhenTheCursorLeavesTheRow) {
    folder.addGoods(QStringLiteral("1"), QStringLiteral("Болт"), QStringLiteral("бр."),
                    QStringLiteral("3"), QStringLiteral("1"));
    folder.addGoods(QStringLiteral("2"), QStringLiteral("Гайка"), QStringLiteral("бр."),
                    QStringLiteral("8"), QStringLiteral("2"));
    form4->openGoods();
    const auto edit = [&](int row, int column, const QString& text) {
        const QModelIndex index = child<QTableView>(form4, "DBGrid1")->model()->index(row, column);
        child<QTableView>(form4, "DBGrid1")->setCurrentIndex(index);
        child<QTableView>(form4, "DBGrid1")->edit(index);
        QLineEdit* editor = nullptr;  // closed editors linger, hidden, until deleted
        for (QLineEdit* e : child<QTableView>(form4, "DBGrid1")->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits the cell on its next turn
    };
    // The error is queued before the edit; a non-number in column 3 is rejected with the quoted
    // message, and the field keeps 3.
    dialogs.expectError();
    edit(0, 3, QStringLiteral("три"));
    EXPECT_EQ(dialogs.errors(), QStringList{u"\"три\" не е валидно число"_qs});
    EXPECT_EQ(form4->table().text(QStringLiteral("К-во")), u"3");

    // A valid quantity leaves the table in Edit until the grid's current index moves to row 1;
    // only then is the record posted, the table back in Browse, and stock.db holding 2.50 and 8.
    edit(0, 3, QStringLiteral("2.50"));
    EXPECT_EQ(form4->table().state(), RegisterTable::State::Edit);
    child<QTableView>(form4, "DBGrid1")
        ->setCurrentIndex(child<QTableView>(form4, "DBGrid1")->model()->index(1, 0));
    EXPECT_EQ(form4->table().state(), RegisterTable::State::Browse);
    EXPECT_EQ(form4->table().recNo(), 2);
    EXPECT_EQ(folder.rows(QStringLiteral("stock.db"),
                          QStringLiteral("SELECT \"К-во\" FROM stock ORDER BY rowid")),
              (QStringList{u"2.50"_qs, u"8"_qs}));

    // The description is edited in its box, and saved the same way.
    child<QPlainTextEdit>(form4, "DBMemo1")->setPlainText(QStringLiteral("Гайка M8\nпоцинкована"));
    // Moving to the first record posts the memo edited on the second one, and the memo then shows
    // the first record's Болт.
    child<RegisterNavigator>(form4, "DBNavigator1")->firstButton()->click();
    EXPECT_EQ(folder.rows(QStringLiteral("stock.db"),
                          QStringLiteral("SELECT \"Описание на стока/услуга\" FROM stock "
                                         "ORDER BY rowid")),
              (QStringList{u"Болт"_qs, u"Гайка M8\nпоцинкована"_qs}));
    EXPECT_EQ(child<QPlainTextEdit>(form4, "DBMemo1")->toPlainText(), u"Болт");
}

TEST_F(RegisterBrowserTest, NavigatorAddsAndDeletesWithoutAsking) {
    addCustomers();
    form4->openCustomers();
    form4->table().setRecNo(2);
    // Inserting at record 2 puts the new row before Иванов, giving six rows; lastButton posts it,
    // and the first three names read Явор, Нов, Иванов.
    child<RegisterNavigator>(form4, "DBNavigator1")->insertButton()->click();
    EXPECT_EQ(child<QTableView>(form4, "DBGrid1")->model()->rowCount(), 6);
    form4->table().setText(kFirm, QStringLiteral("Нов"));
    child<RegisterNavigator>(form4, "DBNavigator1")->lastButton()->click();
    EXPECT_EQ(shownValues(kFirm).mid(0, 3), (QStringList{u"Явор"_qs, u"Нов"_qs, u"Иванов"_qs}));

    form4->table().setRecNo(2);
    // Deleting the inserted record asks nothing; Иванов becomes current and the count returns to
    // five.
    child<RegisterNavigator>(form4, "DBNavigator1")
        ->deleteButton()
        ->click();  // no dialog is expected
    EXPECT_EQ(form4->table().text(kFirm), u"Иванов");
    EXPECT_EQ(form4->table().recordCount(), 5);
}

class LogoTest : public RegisterBrowserTest {
protected:
    QString writePicture(const QString& name, const char* format) {
        // A solid 30x12 picture saved in the given format in the temporary folder; the later
        // checks compare against that size.
        QImage image(30, 12, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 200));
        const QString path = pictures.file(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QByteArray storedLogo() {
        const QStringList rows = folder.rows(QStringLiteral("Firm.db"),
                                             QStringLiteral("SELECT hex(\"Лого\") FROM Firm"));
        // A missing Firm row gives a marker that no stored logo, whether empty or a bitmap, can
        // equal.
        return rows.isEmpty() ? QByteArray("no record")
                              : QByteArray::fromHex(rows.first().toLatin1());
    }
    TempFolder pictures;
};

TEST_F(LogoTest, APictureFileIsStoredAsABitmap) {
    form4->openFirmProfile();
    // A PNG chosen through the scripted picture dialog is converted: the stored bytes start with
    // BM and decode to 30x12, and the table is back in Browse, so the record was posted.
    dialogs.expectPicture(writePicture(QStringLiteral("logo.png"), "PNG"));
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    const QByteArray stored = storedLogo();
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(stored, "BMP").size(), QSize(30, 12));
    EXPECT_EQ(child<RegisterImage>(form4, "DBImage1")->picture().size(), QSize(30, 12));
    EXPECT_EQ(form4->table().state(), RegisterTable::State::Browse);

    // Cancel changes nothing; a file that is no picture is reported and the logo stays.
    dialogs.expectPicture(std::nullopt);
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    pictures.write(QStringLiteral("broken.png"), "not a picture");
    dialogs.expectPicture(pictures.file(QStringLiteral("broken.png")));
    dialogs.expectError();
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    EXPECT_TRUE(dialogs.errors().first().contains(u"broken.png"));
    child<RegisterNavigator>(form4, "DBNavigator1")->refreshButton()->click();
    EXPECT_EQ(storedLogo(), stored);

    // An icon is no bitmap: the logo is left empty.
    dialogs.expectPicture(writePicture(QStringLiteral("logo.ico"), "ICO"));
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    EXPECT_TRUE(storedLogo().isEmpty());
    EXPECT_TRUE(child<RegisterImage>(form4, "DBImage1")->picture().isNull());
}

// A logo is stored as a bitmap; bytes another tool stored there in another format reach no other
// image decoder, and the field shows nothing.
TEST_F(LogoTest, AStoredLogoIsReadAsABitmapOnly) {
    const struct {
        const char* format;
        bool shown;
    } cases[] = {{"BMP", true}, {"PNG", false}, {"JPG", false}, {"XPM", false}, {"PPM", false}};
    // Each format's bytes are written raw into every Firm row, then the register is opened and
    // refreshed; only the BMP bytes show at 30x12, and the others show as an empty 0x0 picture.
    for (const auto& c : cases) {
        QFile file(writePicture(QStringLiteral("stored"), c.format));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.format;
        folder.exec(QStringLiteral("Firm.db"), QStringLiteral("UPDATE Firm SET \"Лого\" = ?"),
                    {file.readAll()});
        form4->openFirmProfile();
        child<RegisterNavigator>(form4, "DBNavigator1")->refreshButton()->click();
        EXPECT_EQ(child<RegisterImage>(form4, "DBImage1")->picture().size(),
                  c.shown ? QSize(30, 12) : QSize(0, 0))
            << c.format;
    }
}

TEST_F(LogoTest, ALogoLoadedIntoAnEmptyRegisterMakesARecord) {
    // With Firm empty, picking a logo inserts one record, and count("ДОСТАВЧИК") being 0 shows
    // that field left null.
    folder.exec(QStringLiteral("Firm.db"), QStringLiteral("DELETE FROM Firm"));
    form4->openFirmProfile();
    ASSERT_TRUE(form4->table().isEmpty());
    dialogs.expectPicture(writePicture(QStringLiteral("logo.bmp"), "BMP"));
    emit child<RegisterImage>(form4, "DBImage1")->clicked();
    EXPECT_EQ(folder.rows(QStringLiteral("Firm.db"),
                          QStringLiteral("SELECT count(*), count(\"ДОСТАВЧИК\") FROM Firm")),
              QStringList{u"1|0"_qs});
    EXPECT_TRUE(storedLogo().startsWith("BM"));
}

}  // namespace

namespace {

// An editor opened on a cell and typed into, not yet committed: as a person leaves it when the
// next click goes to a button that takes no focus.
QLineEdit* typeIntoOpenCell(RegisterBrowser& browser, int row, int column, const QString& text) {
    // selectAll makes the typed keys replace the cell's value; nullptr is returned when no visible
    // editor is found.
    const QModelIndex index = child<QTableView>(browser, "DBGrid1")->model()->index(row, column);
    child<QTableView>(browser, "DBGrid1")->setCurrentIndex(index);
    child<QTableView>(browser, "DBGrid1")->edit(index);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : child<QTableView>(browser, "DBGrid1")->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    if (editor) {
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    return editor;
}

// Column of the register field with that name, or -1 when no field has it.
int columnOf(const RegisterBrowser& browser, const QString& field) {
    for (int column = 0; column < browser.table().fieldCount(); ++column)
        if (browser.table().fieldAt(column).name == field)
            return column;
    return -1;
}

}  // namespace

TEST_F(RegisterBrowserTest, TakeStoresAndTakesWhatIsStillTypedInAnOpenCell) {
    folder.addCustomer(QStringLiteral("Klient EOOD"), QStringLiteral("111"),
                       QStringLiteral("Ruse"));
    form4->openCustomers();
    const int firm = columnOf(*form4, QStringLiteral("Фирма"));
    // The name is typed into the Фирма cell of the only customer and is not committed before the
    // click.
    ASSERT_NE(typeIntoOpenCell(*form4, 0, firm, QStringLiteral("Nov Klient AD")), nullptr);

    QTest::mouseClick(child<QToolButton>(form4, "SpeedButton2"),
                      Qt::LeftButton);  // "Добави", which takes no focus

    // The take must store the uncommitted text in customer.db and write it into the run's document
    // as the customer name.
    EXPECT_EQ(run->document().text(DocumentField::CustomerName), u"Nov Klient AD");
    EXPECT_EQ(folder.rows(QStringLiteral("customer.db"),
                          QStringLiteral("SELECT \"Фирма\" FROM customer")),
              QStringList{u"Nov Klient AD"_qs});
}

TEST_F(RegisterBrowserTest, RowsChangingUnderAnOpenCellKeepWhatWasTyped) {
    addCustomers();
    form4->openCustomers();
    const int address = columnOf(*form4, QStringLiteral("Адрес"));
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"refresh",
         [&] { child<RegisterNavigator>(form4, "DBNavigator1")->refreshButton()->click(); }},
        {"insert",
         [&] { child<RegisterNavigator>(form4, "DBNavigator1")->insertButton()->click(); }},
        {"another register", [&] { form4->openCustomers(); }},
    };
    // Each change starts with new text typed into row 0's address cell; refresh, insert and
    // reopening the register must each store it first, so the text typed last is found among the
    // stored addresses.
    for (const auto& c : changes) {
        const QString typed = QStringLiteral("Typed before ") + QLatin1String(c.what);
        ASSERT_NE(typeIntoOpenCell(*form4, 0, address, typed), nullptr) << c.what;
        c.change();
        form4->table().cancel();  // a new empty record, if any, goes again
        EXPECT_TRUE(folder
                        .rows(QStringLiteral("customer.db"),
                              QStringLiteral("SELECT \"Адрес\" FROM customer"))
                        .contains(typed))
            << c.what;
    }
}
