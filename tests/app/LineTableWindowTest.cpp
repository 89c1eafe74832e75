/*
 * Drives the line-table window through its widgets the way a person would, checking where controls
 * sit, the entry line's typing rules, how an added article fills the grid and the totals labels,
 * and how the editable lists write into the settings and emit their change signals. The fixture
 * builds one window per case over a temporary start folder, a line table, settings and scripted
 * dialogs, and shows it at once, because the controls only exist after the first show. Each
 * expected dialog is queued before the action that raises it, and the shown texts are read back in
 * order. Two standalone cases build their own window, one to vary the date and one to set values
 * before the controls exist.
 */
#include "core/invoice/DocumentChoices.h"
#include "gui/invoice/LineTableWindow.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Types any text, Cyrillic included, one key event per character.
void typeText(QWidget* widget, const QString& text) {
    // Key_unknown carries the character only as event text, so the widget inserts exactly what is
    // in the string.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Each case gets a fresh folder, table, settings and window. The form is declared last because it
// is built from the other members, and it is therefore destroyed first.
class LineTableWindowTest : public ::testing::Test {
protected:
    LineTableWindowTest() {
        // Building the window raises one input prompt, and a scripted nullopt answers it with a
        // cancel.
        dialogs.expectInput(std::nullopt);
        // Before the euro: a new start folder keeps the lev, in which these cases are written.
        form = std::make_unique<LineTableWindow>(start.path(), table, settings, dialogs,
                                                 QDate(2025, 12, 31));
        // The controls are created on the first show, so every child lookup in the cases depends
        // on this call.
        form->show();
    }

    // Fills the entry through setEntry and clicks the hidden add button, which still reacts to a
    // scripted click. The article lands as the next grid row, and the first one goes to row 2.
    void addArticle(const QString& price, const QString& quantity, const QString& text = "Стока") {
        ArticleEntry e;
        e.unitPrice = price;
        e.quantity = quantity;
        e.description = text;
        form->setEntry(e);
        child<QToolButton>(form, "SpeedButton1")->click();
    }

    // Reads a cell as the grid's model shows it. Row 0 holds the column captions, as the currency
    // cases check.
    QString cell(int row, int column) const {
        return child<QTableView>(form, "StringGrid1")
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }

    // Folder the settings are saved into and loaded back from.
    TempFolder start;
    // Queues answers for the prompts the window raises and records the texts it showed.
    ScriptedDialogs dialogs;
    LineTable table;
    DocumentSettings settings;
    std::unique_ptr<LineTableWindow> form;
};

// Pins the window size, the grid and button geometry and the list defaults in pixels. The entry
// fields and the add button stay hidden, yet other cases still drive them directly.
TEST_F(LineTableWindowTest, WindowAndControlsSitAtTheirPlaces) {
    EXPECT_EQ(form->windowTitle(), "Таблица");
    EXPECT_EQ(form->size(), QSize(818, 473));
    EXPECT_EQ(child<QTableView>(form, "StringGrid1")->geometry(), QRect(8, 8, 801, 361));
    EXPECT_EQ(child<QTableView>(form, "StringGrid1")->columnWidth(1), 269);
    EXPECT_EQ(child<QTableView>(form, "StringGrid1")->rowHeight(0), 18);
    EXPECT_EQ(child<QToolButton>(form, "SpeedButton4")->geometry(), QRect(8, 372, 153, 22));
    EXPECT_EQ(child<QFrame>(form, "Panel1")->geometry(), QRect(8, 400, 144, 62));
    EXPECT_EQ(child<QComboBox>(form, "ComboBox2")->geometry().topLeft(), QPoint(552, 384));
    EXPECT_EQ(child<QComboBox>(form, "ComboBox2")->width(), 257);
    EXPECT_EQ(child<QToolButton>(form, "SpeedButton2")->geometry(), QRect(368, 428, 31, 30));
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             child<QLineEdit>(form, "Edit1"), child<QLineEdit>(form, "Edit3"),
             child<QLineEdit>(form, "Edit4"), child<QLineEdit>(form, "ComboBox3"),
             child<QToolButton>(form, "SpeedButton1")})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(child<QComboBox>(form, "ComboBox2")->currentText(), "ФАКТУРА / INVOICE");
    EXPECT_EQ(child<QComboBox>(form, "ComboBox1")->currentText(), "");
    EXPECT_EQ(child<QComboBox>(form, "ComboBox4")->currentText(), QString(76, u'.'));
}

// On a table with no articles, N1 adds a third row, but the grid stays disabled until an article
// is entered.
TEST_F(LineTableWindowTest, EmptyRowOnAFreshTableStaysDisabled) {
    child<QAction>(form, "N1")->trigger();
    EXPECT_EQ(child<QTableView>(form, "StringGrid1")->model()->rowCount(), 3);
    EXPECT_FALSE(child<QTableView>(form, "StringGrid1")->isEnabled());
}

// 12.5 × 3 gives the 37.50 net in Label7. At the default 20% rate the tax in Label3 is 7.50 and
// the total in Label5 is 45.00. Editing cells afterwards changes only the text shown, so the total
// stays at 45.00.
TEST_F(LineTableWindowTest, AfterTheFirstArticleCellsEditWithoutRecomputing) {
    addArticle("12.5", "3");
    ASSERT_TRUE(child<QTableView>(form, "StringGrid1")->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "Label7")->text(), "37.50");
    EXPECT_EQ(child<QLabel>(form, "Label3")->text(), "7.50");
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), "45.00");
    EXPECT_EQ(form->table().totals.payableForeign.textCents(), "23.00");

    // One article cell and one caption cell are both overwritten with the same text.
    for (const auto& [row, column] : {std::pair(2, 6), std::pair(0, 2)}) {
        const QModelIndex index =
            child<QTableView>(form, "StringGrid1")->model()->index(row, column);
        // The editor opens as soon as the cell becomes current.
        child<QTableView>(form, "StringGrid1")->setCurrentIndex(index);
        // Keeps the last visible line edit in the viewport, which is the cell editor that just
        // opened.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e :
             child<QTableView>(form, "StringGrid1")->viewport()->findChildren<QLineEdit*>())
            editor = e->isVisible() ? e : editor;
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the old value so that the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "999.99");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits on a queued call
        EXPECT_EQ(cell(row, column), "999.99");
    }
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), "45.00");
}

// Clear1 leaves two rows, one fewer than N1 gives on a fresh table, and keeps the grid enabled.
// The total falls back to the bare 0.
TEST_F(LineTableWindowTest, ClearAllKeepsTheGridEnabled) {
    addArticle("1", "1");
    child<QAction>(form, "Clear1")->trigger();
    EXPECT_EQ(child<QTableView>(form, "StringGrid1")->model()->rowCount(), 2);
    EXPECT_TRUE(child<QTableView>(form, "StringGrid1")->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), "0");
}

// A net of 123456789.99 × 1000 makes long label texts. The panel must widen past its 144-pixel
// start, and its right edge must reach Label5's right edge, mapped from the panel into window
// coordinates.
TEST_F(LineTableWindowTest, TotalsPanelGrowsWithItsLabels) {
    addArticle("123456789.99", "1000");
    EXPECT_GT(child<QFrame>(form, "Panel1")->width(), 144);
    EXPECT_GE(child<QFrame>(form, "Panel1")->geometry().right(),
              child<QFrame>(form, "Panel1")
                  ->mapTo(form.get(), QPoint(child<QLabel>(form, "Label5")->geometry().right(), 0))
                  .x());
}

TEST_F(LineTableWindowTest, EntryLineTakesEnterClicksAndTypingRules) {
    // A click empties the field; the rules stop what may not be typed.
    QTest::mouseClick(child<QLineEdit>(form, "Edit3"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), "");
    dialogs.expectMessage();
    // The x is refused with no message and the dot is accepted. The final 0 would make 0.0, which
    // is below the 0.10 minimum, so it is refused with the one message and the text stays "0.".
    QTest::keyClicks(child<QLineEdit>(form, "Edit3"), "0x.0");
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), "0.");
    EXPECT_EQ(dialogs.messages(), QStringList({"Не може да бъде въведено количество < 0.10"}));
    // Quantity takes three decimals at most: 5, 6 and 7 go in and the 8 is dropped.
    QTest::keyClicks(child<QLineEdit>(form, "Edit3"), "5678");
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), "0.567");

    QTest::mouseClick(child<QLineEdit>(form, "Edit1"), Qt::LeftButton);
    // The price takes two decimals, so the final 5 is dropped.
    QTest::keyClicks(child<QLineEdit>(form, "Edit1"), "10.505");
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "10.50");
    // Enter adds the article: 0.567 × 10.50 = 5.9535, shown as 5.95. The price field then returns
    // to its placeholder text.
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    EXPECT_EQ(cell(2, 3), "0.567");
    EXPECT_EQ(cell(2, 6), "5.95");
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "Стойност");

    // A longer text set from outside stays whole.
    ArticleEntry e;
    // Four decimals pass here because the typing rules only filter keystrokes.
    e.unitPrice = "0.0567";
    form->setEntry(e);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "0.0567");

    // Enter with the placeholders left: both messages, in order.
    dialogs.expectMessage();
    dialogs.expectMessage();
    form->setEntry(ArticleEntry{});
    QTest::keyClick(child<QLineEdit>(form, "Edit4"), Qt::Key_Return);
    // mid(1) skips the quantity message raised earlier in this case.
    EXPECT_EQ(dialogs.messages().mid(1), QStringList({"Попълнете коректно КОЛИЧЕСТВОТО на стоката",
                                                      "Попълнете коректно СТОЙНОСТТА на стоката"}));
}

// Typing ФАКТУРА one character at a time emits documentTypeChanged after each key, so the last
// seven signals run from Ф to the whole word. Counting back from the end leaves room for any
// signals the clear raised first. Picking list items emits noteTypeChanged with the item text, and
// the settings line follows.
TEST_F(LineTableWindowTest, ListChangesAreStoredAndAnnouncedAtEveryKeystroke) {
    QSignalSpy title(form.get(), &LineTableWindow::documentTypeChanged);
    QSignalSpy note(form.get(), &LineTableWindow::noteTypeChanged);
    child<QComboBox>(form, "ComboBox2")->lineEdit()->clear();
    typeText(child<QComboBox>(form, "ComboBox2")->lineEdit(), "ФАКТУРА");
    ASSERT_GE(title.size(), 7);
    EXPECT_EQ(title[title.size() - 7][0].toString(), "Ф");
    EXPECT_EQ(title[title.size() - 6][0].toString(), "ФА");
    EXPECT_EQ(title.last()[0].toString(), "ФАКТУРА");
    EXPECT_EQ(form->settings().line(DocumentSettings::DocumentType), "ФАКТУРА");

    child<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    EXPECT_EQ(note.last()[0].toString(), "Кредитно известие / Credit note");
    child<QComboBox>(form, "ComboBox1")->setCurrentIndex(0);
    EXPECT_EQ(note.last()[0].toString(), "");
    EXPECT_EQ(form->settings().line(DocumentSettings::NoteType), "");
}

// Keys go where a person's keys go: to the widget that has the focus, in the active window. (Qt
// Test's keyClicks passes each character through Latin-1, so Cyrillic is sent one key at a time.)
void typeIntoFocus(const QString& text) {
    // Reads the focus widget again for each character, so the keys follow any focus change the
    // typing causes.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// Each list is emptied with Ctrl+A and Backspace, then typed into through the focused widget. No
// completion may select or replace the text, and Enter must keep it. Saving and reloading the
// settings shows that the typed text, not a matching item, reached the file.
TEST_F(LineTableWindowTest, TypedListTextIsKeptAsTypedWithoutCompletion) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // One case per list: the list, the signal it emits, the settings line it writes, and the text
    // to type.
    const struct {
        QComboBox* list;
        void (LineTableWindow::*announced)(const QString&);
        DocumentSettings::Line line;
        QString typed;
    } cases[] = {
        {child<QComboBox>(form, "ComboBox2"), &LineTableWindow::documentTypeChanged,
         DocumentSettings::DocumentType, "ФАКТУРА"},
        // Differs from an item only in letter case: Enter must not swap in the item.
        {child<QComboBox>(form, "ComboBox2"), &LineTableWindow::documentTypeChanged,
         DocumentSettings::DocumentType, "фактура / invoice"},
        {child<QComboBox>(form, "ComboBox1"), &LineTableWindow::noteTypeChanged,
         DocumentSettings::NoteType, "Кредитно"},
        {child<QComboBox>(form, "ComboBox4"), &LineTableWindow::groundChanged,
         DocumentSettings::Ground, "чл. 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QSignalSpy announced(form.get(), c.announced);
        c.list->setFocus();
        // The keys go to the focus widget, so the case stops if the list did not take the focus.
        ASSERT_EQ(QApplication::focusWidget(), c.list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        typeIntoFocus(c.typed);
        EXPECT_EQ(c.list->currentText(), c.typed);
        EXPECT_FALSE(c.list->lineEdit()->hasSelectedText());
        ASSERT_FALSE(announced.isEmpty());
        EXPECT_EQ(announced.last()[0].toString(), c.typed);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(c.list->currentText(), c.typed);
        EXPECT_EQ(announced.last()[0].toString(), c.typed);
        // Reloading from the file just written proves that the stored line is the typed text.
        form->settings().save(start.path());
        EXPECT_EQ(DocumentSettings::load(start.path(), {}).line(c.line), c.typed);
    }
}

TEST_F(LineTableWindowTest, DocumentCurrencyChangesOnlyOnAnEmptyTable) {
    QSignalSpy announced(form.get(), &LineTableWindow::homeCurrencyChanged);
    EXPECT_EQ(child<QComboBox>(form, "ComboBox5")->currentText(), "BGL");
    child<QComboBox>(form, "ComboBox5")->setCurrentText("EUR");
    EXPECT_EQ(cell(0, 5), "Ед. цена BGN");
    EXPECT_EQ(form->settings().homeCurrencyCode(), "EUR");
    EXPECT_EQ(announced.size(), 1);

    addArticle("10", "1");
    dialogs.expectMessage();
    child<QComboBox>(form, "ComboBox5")->setCurrentText("BGL");
    EXPECT_EQ(child<QComboBox>(form, "ComboBox5")->currentText(), "EUR");
    EXPECT_EQ(form->settings().homeCurrencyCode(), "EUR");
    EXPECT_EQ(cell(2, 6), "10.00");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("празна"));
}

// Tab walks the lists and the grid only; the flat buttons are reached with the mouse.
TEST_F(LineTableWindowTest, TabReachesOnlyTheGridAndTheLists) {
    addArticle("1", "1");  // the grid takes the focus once it is enabled
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    child<QComboBox>(form, "ComboBox2")->setFocus();
    QList<QWidget*> reached;
    // Eight Tabs bound the walk, and the loop stops once the focus enters the grid.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == child<QTableView>(form, "StringGrid1") ||
            child<QTableView>(form, "StringGrid1")->isAncestorOf(focus))
            break;  // inside the grid Tab moves between cells
        reached << focus;
    }
    // Starting from ComboBox2, Tab visits the other three lists in order and then the grid.
    EXPECT_EQ(reached, QList<QWidget*>({child<QComboBox>(form, "ComboBox1"),
                                        child<QComboBox>(form, "ComboBox4"),
                                        child<QComboBox>(form, "ComboBox5")}));
    // Buttons with NoFocus are skipped by Tab, which is why they never appear in the walk.
    for (QWidget* button : {static_cast<QWidget*>(child<QToolButton>(form, "SpeedButton2")),
                            static_cast<QWidget*>(child<QToolButton>(form, "SpeedButton4"))})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

// The hidden entry line keeps its look: borderless, bold white Arial 13 on the desktop colour.
TEST_F(LineTableWindowTest, EntryLineIsBoldWhiteOnTheDesktopColour) {
    // Colours are compared by their #rrggbb names, so the colour spec and alpha play no part.
    const QColor desktop(58, 110, 165);
    for (QWidget* field : std::initializer_list<QWidget*>{
             child<QLineEdit>(form, "ComboBox3"), child<QPlainTextEdit>(form, "Stock"),
             child<QLineEdit>(form, "Edit4"), child<QLineEdit>(form, "Edit3"),
             child<QLineEdit>(form, "Edit1")}) {
        // Labels each field by its x position, since the list mixes widget types.
        SCOPED_TRACE(field->geometry().x());
        EXPECT_EQ(field->palette().color(QPalette::Base).name(), desktop.name());
        EXPECT_EQ(field->palette().color(QPalette::Text).name(), QColor(Qt::white).name());
        EXPECT_TRUE(field->font().bold());
        EXPECT_EQ(field->font().pixelSize(), 13);
        // Drawn as it would be shown: the desktop colour fills the field.
        const QImage shot = field->grab().toImage();
        // A pixel two in from the bottom-right corner must be the base colour, so the field is
        // drawn filled with no frame over that spot.
        EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)).name(), desktop.name());
    }
}

// A new start folder picks its currencies from the date passed in. The earlier date gives BGL at
// home and EUR as foreign, and the later one gives EUR at home and BGN as foreign. The grid
// captions in columns 4 and 5 and the settings follow the choice.
TEST(LineTableWindowNewStart, DocumentCurrencyOfANewStartFolderFollowsTheDate) {
    const struct {
        QDate today;
        QString home, foreign;
    } cases[] = {{{2025, 12, 31}, "BGL", "EUR"}, {{2026, 1, 1}, "EUR", "BGN"}};
    for (const auto& c : cases) {
        TempFolder start;
        ScriptedDialogs dialogs;
        dialogs.expectInput(std::nullopt);
        LineTable table;
        DocumentSettings settings;
        LineTableWindow form(start.path(), table, settings, dialogs, c.today);
        // build creates the controls the lookups need, in place of a show.
        form.build();
        EXPECT_EQ(child<QComboBox>(&form, "ComboBox5")->currentText(), c.home);
        EXPECT_EQ(form.homeCurrency(), c.home);
        const QAbstractItemModel& grid = *child<QTableView>(&form, "StringGrid1")->model();
        EXPECT_EQ(grid.index(0, 4).data().toString(), "Ед. цена " + c.home);
        EXPECT_EQ(grid.index(0, 5).data().toString(), "Ед. цена " + c.foreign);
        EXPECT_EQ(form.settings().homeCurrencyCode(), c.home);
    }
}

// The window makes its controls when it is first shown; what the run set before then (the lists
// from the settings file, the entry the goods take filled, the articles) shows once they exist.
TEST(LineTableWindowMadeLate, ShowsWhatWasSetBeforeItsControlsExisted) {
    TempFolder start;
    DocumentSettings written;
    written.setLine(DocumentSettings::DocumentType, DocumentChoices::kProforma);
    written.setLine(DocumentSettings::NoteType, DocumentChoices::kCreditNote);
    written.save(start.path());
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    LineTable table;
    DocumentSettings settings;
    LineTableWindow form(start.path(), table, settings, dialogs, QDate(2025, 12, 31));
    // Before the first show no child control exists, yet documentType already reads the saved
    // settings.
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox2"), nullptr);
    EXPECT_EQ(form.documentType(), DocumentChoices::kProforma);
    ArticleEntry entry;
    entry.partNumber = "A-7";
    entry.unitPrice = "2.50";
    form.setEntry(entry);
    EXPECT_EQ(form.entry().partNumber, "A-7");
    entry.quantity = "2";
    // The article goes straight into the table, bypassing the window. 2.50 × 2 = 5.00 plus 20% tax
    // gives the 6.00 that Label5 shows once the controls exist.
    AddArticle(table, entry);

    form.show();
    EXPECT_EQ(child<QComboBox>(&form, "ComboBox2")->currentText(), DocumentChoices::kProforma);
    EXPECT_EQ(child<QComboBox>(&form, "ComboBox1")->currentText(), DocumentChoices::kCreditNote);
    EXPECT_EQ(child<QLineEdit>(&form, "ComboBox3")->text(), "A-7");
    EXPECT_EQ(child<QLineEdit>(&form, "Edit1")->text(), "2.50");
    EXPECT_EQ(child<QLabel>(&form, "Label5")->text(), "6.00");
    EXPECT_TRUE(child<QTableView>(&form, "StringGrid1")->isEnabled());
    EXPECT_TRUE(child<QTableView>(&form, "StringGrid1")->isVisible());
    // A list changed on the screen is the settings' text.
    child<QComboBox>(&form, "ComboBox2")->setEditText(DocumentChoices::kInvoice);
    EXPECT_EQ(settings.line(DocumentSettings::DocumentType), DocumentChoices::kInvoice);
    EXPECT_EQ(form.documentType(), DocumentChoices::kInvoice);
}

// Whichever ground is selected, the question-mark button shows the same 25-line text that
// DocumentChoices::groundsMessage returns. The setting keeps the text of the last item chosen,
// index 12.
TEST_F(LineTableWindowTest, QuestionMarkShowsTheSameGroundsWhateverIsChosen) {
    for (int item : {0, 5, 12}) {
        child<QComboBox>(form, "ComboBox4")->setCurrentIndex(item);
        // Each click shows one message, so an answer is queued before each one.
        dialogs.expectMessage();
        QTest::mouseClick(child<QToolButton>(form, "SpeedButton2"), Qt::LeftButton);
    }
    const QStringList shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].split(u'\n').size(), 25);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[0], DocumentChoices::groundsMessage());
    EXPECT_EQ(form->settings().line(DocumentSettings::Ground), "чл. 44, т. 3");
}

}  // namespace
