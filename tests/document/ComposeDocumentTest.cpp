/*
 * Drives whole compositions through a Program built on real register files: the line table window
 * gathers articles, the register browser supplies firm, bank and customer rows, and compose fills
 * the document page. The fixture builds the three screens before it writes the firm's counters and
 * the bank row. Each case then adds articles, composes and reads labels, grids and control tops
 * off the page. The cases cover the two counters, the caption and note blocks, the spelled totals,
 * the room made for a second line of words, a counter that stops the composition and the page's
 * pixels under two locales.
 */
#include "core/document/InvoiceRun.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/document/PageRule.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "registers/StartFolder.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TodaySpan.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <clocale>
#include <memory>
#include <string>

namespace {

using F = DocumentField;

// Both credit-note cases select this exact text, so the NoteKind label and the note captions can
// be compared with it.
const QString kCreditNote = "Кредитно известие / Credit note";

// Real register files in a start folder, the line table screen, the browser and the page wired
// as the program wires them.
class Compose : public ::testing::Test {
protected:
    // Each case gets a fresh start folder; the screens are built first, then the counters 41 and 7
    // and the single bank row that every case relies on are written.
    Compose() {
        dialogs.expectInput(std::nullopt);  // the VAT rate: 20%
        // A settings file of four lines keeps the lev these cases are written in.
        DocumentSettings().save(folder.path());
        program = std::make_unique<Program>(folder.path(), folder.path(), Dialogs::current(),
                                            Shell::current());
        form1 = program->lineTableWindow();
        form4 = program->registerBrowser();
        form1->build();
        form4->build();
        doc = program->documentPage();
        doc->build();
        // Invoice counter 41 and proforma counter 7: a composition proposes the next one, 42 or 8.
        setFirm("0000000041", "0000000007");
        folder.exec("Details.db", "INSERT INTO Details VALUES (?, ?, ?)",
                    {"Банка ДСК", "BG80STSA93000012345678", "STSABGSF"});
    }

    // The UPDATE has no WHERE, so every Firm row gets the fixed supplier name and address and the
    // given counter texts, which may be empty or no number at all.
    void setFirm(const QString& invoices, const QString& proformas) {
        folder.exec("Firm.db",
                    "UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"Адрес\" = ?, \"Фактура №\" = ?, "
                    "\"Проформа №\" = ?",
                    {"Квилмар ООД", "София, ул. Шипка 1", invoices, proformas});
    }

    // Adds one article the way a user would: the entry is set on the line table window and its add
    // button is clicked, so the table and its totals come from the window itself.
    void addArticle(const QString& price, const QString& quantity = "1") {
        ArticleEntry e;
        e.unitPrice = price;
        e.quantity = quantity;
        e.description = "Стока";
        e.measure = "бр.";
        form1->setEntry(e);
        child<QToolButton>(form1, "SpeedButton1")->click();
    }

    void compose() { program->compose(); }

    // The tops of the lower block's controls, in their order.
    QList<int> lowerTops() const {
        // Only widget children count, in Memo4's child order, so two calls on the same page line
        // up index by index.
        QList<int> tops;
        for (const QObject* o : child<ContentPanel>(*doc, "Memo4")->children())
            if (auto* w = qobject_cast<const QWidget*>(o))
                tops << w->y();
        return tops;
    }

    StartFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Program> program;
    LineTableWindow* form1;
    RegisterBrowser* form4;
    DocumentPage* doc;
};

// Net 37.50 at 20% gives VAT 7.50 and 45.00 payable; both totals are asserted before composing, so
// a wrong sum fails here rather than on the page.
TEST_F(Compose, WorkedExampleFillsAndShowsThePage) {
    addArticle("37.50");
    ASSERT_EQ(form1->table().totals.payableHome.textCents(), "45.00");
    ASSERT_EQ(form1->table().totals.payableForeign.textCents(), "23.00");
    // Taken before compose, so that the shift made for the second line of words can be measured.
    const QList<int> tops = lowerTops();
    const TodaySpan today;

    compose();

    DocumentPage& d = *doc;
    EXPECT_TRUE(program->run().composed());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(form4->isVisible());
    EXPECT_EQ(d.fieldLabel(F::Title)->text(), "ФАКТУРА / INVOICE");
    // Centred on 859 pixels with integer halves: a label 300 wide starts at 429 - 150 = 279.
    EXPECT_EQ(d.fieldLabel(F::Title)->x(), 859 / 2 - d.fieldLabel(F::Title)->width() / 2);
    EXPECT_EQ(d.fieldLabel(F::NetHome)->text(), "37.50 BGL");
    EXPECT_EQ(d.fieldLabel(F::VatHome)->text(), "7.50 BGL");
    EXPECT_EQ(d.fieldLabel(F::PayableHome)->text(), "45.00 BGL");
    EXPECT_EQ(d.fieldLabel(F::PayableForeign)->text(), "23.00 EUR");
    EXPECT_EQ(d.fieldLabel(F::VatCaption)->text(),
              "Данъчна ставка 20%\nразмер на данъка\nVAT 20%\nTotal VAT");
    EXPECT_EQ(d.fieldLabel(F::Words)->text(), "четиридесет и пет BGL\ntwenty three EUR");

    // The number follows the invoice counter; the register keeps its counter.
    EXPECT_EQ(child<PageLabel>(d, "NO")->text(), "0000000042");
    // The date is the rest of the label after this prefix; it must name today and appear verbatim
    // as the tax-event and payment dates.
    const QString numberLine = "№ 0000000042 / Дата(Date): ";
    ASSERT_TRUE(d.fieldLabel(F::NumberLine)->text().startsWith(numberLine))
        << d.fieldLabel(F::NumberLine)->text().toStdString();
    const QString date = d.fieldLabel(F::NumberLine)->text().mid(numberLine.size());
    EXPECT_TRUE(today.names(date));
    EXPECT_EQ(d.fieldLabel(F::TaxEventDate)->text(), date);
    EXPECT_EQ(d.fieldLabel(F::PaymentDate)->text(), date);
    // Composing proposes 42 but leaves the stored counter at 41.
    EXPECT_EQ(folder.rows("Firm.db", "SELECT \"Фактура №\" FROM Firm"), QStringList{"0000000041"});

    // The own firm and the bank came through the browser's take.
    EXPECT_EQ(d.fieldLabel(F::SupplierName)->text(), "Квилмар ООД");
    EXPECT_EQ(d.fieldLabel(F::SupplierAddress)->text(), "София, ул. Шипка 1");
    EXPECT_EQ(d.fieldLabel(F::Bank)->text(), "Банка ДСК");
    EXPECT_EQ(d.fieldLabel(F::Iban)->text(), "BG80STSA93000012345678");
    EXPECT_EQ(d.fieldLabel(F::Bic)->text(), "STSABGSF");

    // The article table: captions fixed above the one article.
    const LineTable& table = form1->table();
    // Two caption rows plus the one article; the page grid takes (column, row) while the table
    // takes (row, column).
    ASSERT_EQ(child<PageGrid>(d, "StringGrid2")->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(child<PageGrid>(d, "StringGrid2")->cell(column, row),
                      table.cell(row, column));
    EXPECT_EQ(child<PageGrid>(d, "StringGrid2")->fixedRows(), 2);
    // Each row is 19 pixels, plus 3: three rows give 60; the cases below expect 41 for two rows
    // and 136 for seven.
    EXPECT_EQ(child<PageGrid>(d, "StringGrid2")->height(), 3 * 19 + 3);
    EXPECT_EQ(child<PageRule>(d, "Bevel3")->width(), child<PageRule>(d, "Bevel1")->width());

    // Room for the second line of words: everything under the words' top moved by 12.
    const QList<int> after = lowerTops();
    // The controls at top 0, the words' caption and first line, stay put; every control below them
    // moves down 12.
    for (int i = 0; i < tops.size(); ++i)
        EXPECT_EQ(after[i], tops[i] + (tops[i] > 0 ? 12 : 0)) << i;
    // Memo4 sits 6 below Bevel1's bottom and Panel5 sits 9 below Bevel3's.
    EXPECT_EQ(child<ContentPanel>(d, "Memo4")->y(),
              child<PageRule>(d, "Bevel1")->y() + child<PageRule>(d, "Bevel1")->height() + 6);
    EXPECT_EQ(child<ContentPanel>(d, "Panel5")->y(),
              child<PageRule>(d, "Bevel3")->y() + child<PageRule>(d, "Bevel3")->height() + 9);
    // Without a note kind the note panel and its table stay hidden.
    EXPECT_FALSE(child<ContentPanel>(d, "Panel2")->isVisible());
    EXPECT_FALSE(child<PageGrid>(d, "StringGrid1")->isVisible());
}

// The run joins its screens through its own operations: an edit left open in the browser is
// stored through the browser before the composition reads the registers; the goods take's entry
// is the run's, which the table's hidden entry line shows; the menu's print asks the program for
// the print dialog.
TEST_F(Compose, TheScreensMeetThroughTheRunsOperations) {
    folder.addCustomer("Клиент ЕООД");
    form4->openCustomers();
    auto* grid = form4->findChild<QTableView*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    const QModelIndex cell = grid->model()->index(0, 0);
    ASSERT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Фирма");
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // The cell was put into edit mode; its editor is the grid's one visible QLineEdit.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->setText("Нов Клиент АД");  // typed, not yet committed
    // compose must commit the open editor's text into customer.db before it reads the registers,
    // and it closes the browser.
    compose();
    EXPECT_EQ(folder.rows("customer.db", "SELECT \"Фирма\" FROM customer"),
              QStringList{"Нов Клиент АД"});
    EXPECT_FALSE(form4->isVisible());

    // A quantity that is no number stops the take with the entry filled.
    folder.addGoods("A-7", "Болт", "бр.", "10", "0.5");
    form4->openGoods();
    // The quantity prompt gets a word, which must raise exactly the one scripted error;
    // allAnswered checks both scripted dialogs were used.
    dialogs.expectInput("много");
    dialogs.expectError();
    QTest::mouseClick(form4->findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.allAnswered());
    // Although the take stopped, the run's entry and the hidden entry fields hold the goods row's
    // number, its last value and its measure.
    EXPECT_EQ(program->run().entry().partNumber, "A-7");
    EXPECT_EQ(form1->findChild<QLineEdit*>("ComboBox3")->text(), "A-7");
    EXPECT_EQ(form1->findChild<QLineEdit*>("Edit1")->text(), "0.5");
    EXPECT_EQ(form1->findChild<QLineEdit*>("Edit4")->text(), "бр.");

    // Taken while the page is still open; printAndStore must show the page again and this same
    // dialog.
    QWidget* printDialog = program->printDialog();
    doc->close();
    ASSERT_FALSE(printDialog->isVisible());
    program->printAndStore();
    EXPECT_TRUE(doc->isVisible());
    EXPECT_TRUE(printDialog->isVisible());
}

// Composing does not advance the stored counter, so the second run proposes 42 again; the totals
// stay, while the lower block moves down another 12.
TEST_F(Compose, ComposingAgainProposesTheSameNumberAndMarksOnce) {
    addArticle("37.50");
    compose();
    // Read after the first composition, which has already moved it once.
    const int payment = doc->fieldLabel(F::PaymentWay)->y();
    compose();
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0000000042");
    EXPECT_EQ(doc->fieldLabel(F::PayableHome)->text(), "45.00 BGL");
    EXPECT_EQ(doc->fieldLabel(F::PayableForeign)->text(), "23.00 EUR");
    // Each composition that writes words makes room again.
    EXPECT_EQ(doc->fieldLabel(F::PaymentWay)->y(), payment + 12);
}

TEST_F(Compose, DocumentTypeChoosesTheCounter) {
    // Only the exact proforma title picks the proforma counter, 7 to 8; any other title, even a
    // shorter one, takes the invoice counter, 41 to 42.
    const std::pair<QString, QString> cases[] = {
        {"ПРОФОРМА ФАКТУРА / PROFORMA INVOICE", "0000000008"},
        {"ФАКТУРА / INVOICE", "0000000042"},
        {"ПРОФОРМА", "0000000042"},  // any other text is an invoice
    };
    // The cases compose one after another on the same page; since no counter is stored, each
    // expects the number of a first composition.
    for (const auto& [type, number] : cases) {
        child<QComboBox>(form1, "ComboBox2")->setEditText(type);
        compose();
        EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), number) << type.toStdString();
        EXPECT_EQ(doc->fieldLabel(F::Title)->text(), type);
    }
}

TEST_F(Compose, LongCounterIsNotShortened) {
    // Eleven digits, longer than the ten-digit padding: incremented to 12345678902 with no digit
    // cut off.
    setFirm("12345678901", "0");
    compose();
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "12345678902");
}

// No articles: only the two caption rows, none of them fixed, 2 × 19 + 3 = 41 high, the dotted
// words line and no shift of the lower block.
TEST_F(Compose, EmptyTableKeepsPlainCaptionsAndNoWords) {
    const QList<int> tops = lowerTops();
    compose();
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->rowCount(), 2);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->fixedRows(), 0);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->height(), 41);
    EXPECT_EQ(doc->fieldLabel(F::Words)->text(), QString(76, u'.'));
    EXPECT_EQ(lowerTops(), tops);
    // A zero total is written as 0, without cents.
    EXPECT_EQ(doc->fieldLabel(F::PayableHome)->text(), "0 BGL");
    EXPECT_TRUE(doc->isVisible());
}

// Five articles plus two caption rows: 7 × 19 + 3 = 136, and Bevel1 sits 15 below the grid's
// bottom.
TEST_F(Compose, SevenRowsMakeTheTable136High) {
    for (int i = 0; i < 5; ++i)
        addArticle("10");
    compose();
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->rowCount(), 7);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->fixedRows(), 2);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->height(), 136);
    EXPECT_EQ(child<PageRule>(*doc, "Bevel1")->y(),
              child<PageGrid>(*doc, "StringGrid2")->y() + 136 + 15);
}

// Captions are read as (column, row): row 0 in Bulgarian, row 1 in English; only the account
// column differs between credit and debit.
TEST_F(Compose, NoteKindShowsTheNoteBlockWithItsCaptions) {
    child<QComboBox>(form1, "ComboBox1")->setCurrentText(kCreditNote);
    compose();
    EXPECT_TRUE(child<ContentPanel>(*doc, "Panel2")->isVisible());
    EXPECT_TRUE(child<PageGrid>(*doc, "StringGrid1")->isVisible());
    EXPECT_EQ(doc->fieldLabel(F::NoteKind)->text(), kCreditNote);
    const PageGrid* notes = child<PageGrid>(*doc, "StringGrid1");
    EXPECT_EQ(QStringList({notes->cell(0, 0), notes->cell(1, 0), notes->cell(2, 0)}),
              QStringList({"№", "Кредит с/ка", "Сума"}));
    EXPECT_EQ(QStringList({notes->cell(0, 1), notes->cell(1, 1), notes->cell(2, 1)}),
              QStringList({"No", "Credit account", "Sum"}));
    // The shown note table is part of the lower block's extent.
    EXPECT_GE(child<ContentPanel>(*doc, "Memo4")->width(), notes->x() + notes->width());

    // A debit note on a later composition rewrites the account captions of the same table.
    child<QComboBox>(form1, "ComboBox1")->setCurrentText("Дебитно известие / Debit note");
    compose();
    EXPECT_EQ(notes->cell(1, 0), "Дебит с/ка");
    EXPECT_EQ(notes->cell(1, 1), "Debit account");

    // An empty kind hides both note widgets again.
    child<QComboBox>(form1, "ComboBox1")->setCurrentText("");
    compose();
    EXPECT_FALSE(child<ContentPanel>(*doc, "Panel2")->isVisible());
    EXPECT_FALSE(child<PageGrid>(*doc, "StringGrid1")->isVisible());
}

TEST_F(Compose, TypedNoteShowsTheNoteTableWithoutAnAccountCaption) {
    // A kind typed by hand, not one of the two listed, still shows the note table but leaves both
    // account captions empty.
    child<QComboBox>(form1, "ComboBox1")->setCurrentText("Известие за корекция");
    compose();
    EXPECT_TRUE(child<PageGrid>(*doc, "StringGrid1")->isVisible());
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->cell(0, 0), "№");
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->cell(1, 0), "");
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->cell(1, 1), "");
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->cell(2, 1), "Sum");
}

// The words must come from each composition's own total: 0.40 plus 20% is 0.48, spelled as zero
// with its cents after a double space.
TEST_F(Compose, EveryTotalIsSpelledNeverTheWordsOfTheDocumentBefore) {
    addArticle("37.50");
    compose();
    ASSERT_EQ(doc->fieldLabel(F::Words)->text(), "четиридесет и пет BGL\ntwenty three EUR");
    child<QAction>(form1, "Clear1")->trigger();
    addArticle("0.40");
    ASSERT_EQ(form1->table().totals.payableHome.textCents(), "0.48");
    compose();
    EXPECT_EQ(doc->fieldLabel(F::Words)->text(), "нула и  0.48 BGL\nzero and  0.24 EUR");
    EXPECT_EQ(doc->fieldLabel(F::PayableHome)->text(), "0.48 BGL");

    // A table without articles has no total: the words go back to the blank line.
    child<QAction>(form1, "Clear1")->trigger();
    compose();
    EXPECT_EQ(doc->fieldLabel(F::Words)->text(), QString(76, u'.'));
}

// A negative credit-note total must still compose and show the page, with both language lines of
// the words marked negative.
TEST_F(Compose, CreditNoteWithNegativeAmountsIsSpelled) {
    child<QComboBox>(form1, "ComboBox1")->setCurrentText(kCreditNote);
    addArticle("-20");
    ASSERT_TRUE(form1->table().totals.payableHome.isNegative());
    compose();
    EXPECT_TRUE(doc->isVisible());
    EXPECT_TRUE(doc->fieldLabel(F::Words)->text().startsWith("минус "))
        << doc->fieldLabel(F::Words)->text().toStdString();
    EXPECT_TRUE(doc->fieldLabel(F::Words)->text().contains("\nminus "))
        << doc->fieldLabel(F::Words)->text().toStdString();
}

// An empty invoice counter: the error names the column and runGuarded reports the failure, while
// the steps done before it stay on the page.
TEST_F(Compose, CounterThatIsNoNumberStopsWithAClearMessage) {
    setFirm("", "0");
    addArticle("37.50");
    dialogs.expectError();
    EXPECT_FALSE(runGuarded([&] { compose(); }));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains("\"Фактура №\"")) << dialogs.errors()[0].toStdString();
    // The steps before stay; the page is not shown and the browser is closed.
    EXPECT_TRUE(program->run().composed());
    // The payable total lacks its currency and the number line keeps its design text, so the stop
    // fell after the totals were written and before those labels and the page were finished.
    EXPECT_EQ(doc->fieldLabel(F::PayableHome)->text(), "45.00");
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->rowCount(), 3);
    EXPECT_FALSE(doc->isVisible());
    EXPECT_FALSE(form4->isVisible());
    EXPECT_EQ(doc->fieldLabel(F::NumberLine)->text(), "№ 0000000001 / Дата(Date): дд.мм.гггг");
}

// The process's locale, C's and Qt's, switched for a while: "C.UTF-8" or "bg_BG.UTF-8".
class ScopedLocale {
public:
    // Members are initialised in declaration order: previousQt_ holds Qt's default before the body
    // replaces it, and previousC_ copies the C locale's name before the switch, as the next
    // setlocale call may overwrite the returned string. switched_ is false when setlocale returns
    // null for a locale that is not installed.
    explicit ScopedLocale(const char* name)
        : previousC_(std::setlocale(LC_ALL, nullptr)), switched_(std::setlocale(LC_ALL, name)) {
        // Qt gets the part before the dot: C or bg_BG; it is set even when the C switch failed.
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
    }
    // Restores both locales, so later tests run under the ones they started with.
    ~ScopedLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        QLocale::setDefault(previousQt_);
    }
    bool switched() const { return switched_; }

private:
    QLocale previousQt_;
    std::string previousC_;
    bool switched_;
};

// A composition of its own, for a test that makes more than one.
class ComposeOnce : public Compose {
public:
    // An empty body makes the fixture constructible outside gtest's runner; each object brings its
    // own start folder and program.
    void TestBody() override {}
    QImage page(const QString& price, const QString& quantity) {
        addArticle(price, quantity);
        compose();
        // The sheet widget's own rendering, compared pixel for pixel across the locales.
        return doc->sheet()->grab().toImage();
    }
};

// The users' locale writes numbers with a decimal comma and names days and months in
// Bulgarian; the page is the same to the pixel whichever the program runs under.
TEST(ComposeUnderLocales, ThePageIsTheSameUnderCAndTheUsersLocale) {
    // Price 1234.56 at quantity 2.5 puts decimal points into every total, which the comma locale
    // would write differently.
    QImage pages[2];
    const char* locales[] = {"C.UTF-8", "bg_BG.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        const ScopedLocale locale(locales[i]);
        ASSERT_TRUE(locale.switched()) << locales[i] << " is not installed";
        // Confirms the switch reached Qt: under C 1.5 is written with a point, under bg_BG with a
        // comma.
        EXPECT_EQ(QLocale().toString(1.5), i == 0 ? "1.5" : "1,5");
        pages[i] = ComposeOnce().page("1234.56", "2.5");
    }
    ASSERT_FALSE(pages[0].isNull());
    EXPECT_TRUE(pages[0] == pages[1]) << "the page differs under bg_BG.UTF-8";
}

}  // namespace
