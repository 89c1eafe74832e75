/*
 * Exercises the document page window that PageFixture builds: where its sheet, tool buttons,
 * labels, pictures, grids and rules sit, how it stacks its blocks down the sheet, and how it
 * renders the document's fields, amounts, VAT numbers and logo. Most tests change the document
 * through `run` and then call `announceDocument`, `renderAndLayOut` or `showComposed` before they
 * read geometry or text back from `doc`. Other tests drive the line table window `form1` and watch
 * the page follow it. One test builds the run, line table window and page by hand from a settings
 * file. The helpers `shownPart` and `vatLine` turn widget state into what a reader of the page
 * would see.
 */
#include "PageFixture.h"
#include "core/document/DocumentJson.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/document/PageRule.h"
#include "support/Child.h"
#include "support/Printers.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

namespace {

using F = DocumentField;

using DocPage = PageFixture;

// All positions are in pixels relative to each widget's parent. The buttons must not be
// descendants of the sheet, so they stay out of what is drawn as the sheet.
TEST_F(DocPage, WindowSheetAndButtons) {
    EXPECT_EQ(doc->windowTitle(), "Фактура");
    EXPECT_TRUE(doc->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(doc->sheet()->geometry(), QRect(8, 8, 859, 1168));
    EXPECT_TRUE(doc->sheet()->autoFillBackground());
    EXPECT_EQ(doc->sheet()->palette().color(QPalette::Window), QColor(Qt::white));

    const std::tuple<QToolButton*, QRect, QString> buttons[] = {
        {child<QToolButton>(*doc, "SpeedButton1"), {8, 13, 128, 76}, "Отпечатай"},
        {child<QToolButton>(*doc, "SpeedButton3"), {8, 96, 128, 76}, "Нова фактура"},
    };
    for (const auto& [button, place, text] : buttons) {
        EXPECT_EQ(button->geometry(), place);
        EXPECT_EQ(button->text(), text);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->font().pixelSize(), 11);
        EXPECT_FALSE(button->isAncestorOf(doc->sheet()));
        EXPECT_TRUE(button->isVisible());
    }
    // Different cache keys show that each button has its own icon and the two do not share one
    // image.
    EXPECT_NE(child<QToolButton>(*doc, "SpeedButton1")->icon().cacheKey(),
              child<QToolButton>(*doc, "SpeedButton3")->icon().cacheKey());

    // Beside the sheet and never printed: the number.
    EXPECT_FALSE(doc->sheet()->isAncestorOf(child<PageLabel>(*doc, "NO")));
    EXPECT_FALSE(child<PageLabel>(*doc, "NO")->isVisible());
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0");
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->pos(), QPoint(888, 320));

    EXPECT_EQ(child<PagePicture>(*doc, "Image2")->geometry(), QRect(600, 8, 233, 97));
    // With no logo in the document the picture starts empty.
    EXPECT_TRUE(child<PagePicture>(*doc, "Image2")->picture().isNull());
    EXPECT_EQ(child<PagePicture>(*doc, "Image1")->geometry(), QRect(792, 1128, 42, 35));
    EXPECT_FALSE(child<PagePicture>(*doc, "Image1")->isVisible());

    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->geometry().topLeft(), QPoint(32, 324));
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->width(), 800);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->columnCount(), 8);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->rowCount(), 2);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->fixedRows(), 0);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->font().pixelSize(), 13);
    // StringGrid1 is a child of Memo4, so the geometry below is in Memo4's coordinates, not the
    // sheet's.
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->parentWidget(),
              child<ContentPanel>(*doc, "Memo4"));
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->geometry(), QRect(480, 216, 270, 110));
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->columnCount(), 3);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid1")->fixedRows(), 2);
    EXPECT_FALSE(child<PageGrid>(*doc, "StringGrid1")->isVisible());
    EXPECT_FALSE(child<ContentPanel>(*doc, "Panel2")->isVisible());
    // Bevel6 and Bevel4 start at x 0, so they begin at their parent's left edge.
    for (const auto& [rule, place] : std::initializer_list<std::pair<PageRule*, QRect>>{
             {child<PageRule>(*doc, "Bevel2"), {16, 36, 401, 2}},
             {child<PageRule>(*doc, "Bevel6"), {0, 212, 377, 2}},
             {child<PageRule>(*doc, "Bevel4"), {0, 108, 241, 2}}})
        EXPECT_EQ(rule->geometry(), place);
    EXPECT_EQ(child<PageRule>(*doc, "Bevel1")->geometry().left(), 48);
    EXPECT_EQ(child<PageRule>(*doc, "Bevel1")->size(), QSize(777, 2));
    EXPECT_EQ(child<PageRule>(*doc, "Bevel3")->size(), QSize(737, 1));
}

// The part of `w` that is not cut off by the window or by any panel or scrolled area it is in.
QRect shownPart(const QWidget* w) {
    // Starts from the widget's own rectangle and, at each step up, moves it into the parent's
    // coordinates and cuts it to the parent's rectangle. Example: a 128 × 76 button at (8, 13)
    // inside a parent 100 wide gives x 8 to 99, a shown width of 92.
    QRect shown = w->rect();
    // The loop stops at the window, so the result is in window coordinates and the window's own
    // screen position is never added.
    for (; !w->isWindow(); w = w->parentWidget())
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    return shown;
}

// However the page window opens, maximized or at its normal 926 × 549, its own buttons are in
// view, whole, without scrolling the sheet.
TEST_F(DocPage, ItsOwnButtonsAreInViewAsItOpens) {
    // Both states are checked because each gives the sheet a different window size.
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowNoState}) {
        doc->setWindowState(state);
        // Lets the resize and relayout caused by the state change run before any size is read.
        QCoreApplication::processEvents();
        // Failures then report which window width they happened at.
        SCOPED_TRACE(doc->size().width());
        if (state == Qt::WindowNoState) {
            EXPECT_EQ(doc->size(), QSize(926, 549));
        }
        // The sheet takes what the window has beside the buttons.
        EXPECT_GE(shownPart(doc->sheet()).width(), doc->width() - 200);
        for (QToolButton* button :
             {child<QToolButton>(*doc, "SpeedButton1"), child<QToolButton>(*doc, "SpeedButton3")}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisible());
            // A shown part equal to the full size means that no ancestor clips the button.
            EXPECT_EQ(shownPart(button).size(), button->size());
        }
    }
}

// The prefix and QM_MAKER_NAME are joined as adjacent string literals at compile time, so the
// macro must expand to a string literal.
TEST_F(DocPage, FooterNamesTheMaker) {
    EXPECT_TRUE(child<PageLabel>(*doc, "Label9")
                    ->text()
                    .startsWith("Printed from QUILLMAR 2007, " QM_MAKER_NAME));
    EXPECT_TRUE(child<PageLabel>(*doc, "Label9")->text().endsWith(QM_MAKER_CONTACT));
    // One line means the footer text fits the label's width without wrapping.
    EXPECT_EQ(child<PageLabel>(*doc, "Label9")->lineCount(), 1);
}

TEST_F(DocPage, FreshPageArrangesItsBlocks) {
    // One line of Arial 13 is 16 pixels, so the blocks have their design heights.
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel3")->geometry(),
              QRect(56, 112, child<ContentPanel>(*doc, "Panel3")->width(), 168));
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel4")->geometry(),
              QRect(552, 112, child<ContentPanel>(*doc, "Panel4")->width(), 201));
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel2")->size().height(), 37);
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel5")->height(), 88);
    EXPECT_EQ(child<ContentPanel>(*doc, "Memo4")->height(), 329);
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel6")->height(), 144);

    // The hidden note block ends at 319, under the supplier block's 313: the table starts at 324.
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel2")->y(), 282);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->y(), 324);
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->height(), 41);
    // The table ends at 365, and the rule sits 15 below it.
    EXPECT_EQ(child<PageRule>(*doc, "Bevel1")->y(), 324 + 41 + 15);
    // Two pixels of rule plus a 6-pixel gap: 380 + 8 = 388.
    EXPECT_EQ(child<ContentPanel>(*doc, "Memo4")->y(),
              child<PageRule>(*doc, "Bevel1")->y() + 2 + 6);
    // Each block below is placed from the bottom of the one above it, so a taller block moves all
    // of the following ones.
    EXPECT_EQ(child<PageRule>(*doc, "Bevel3")->y(),
              bottomOf(child<ContentPanel>(*doc, "Memo4")) + 7);
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel5")->y(),
              bottomOf(child<PageRule>(*doc, "Bevel3")) + 9);
    // The header and the footer keep their places.
    EXPECT_EQ(doc->fieldLabel(F::Title)->pos(), QPoint(305, 16));
    EXPECT_EQ(child<PageLabel>(*doc, "Label9")->pos(), QPoint(72, 1144));
}

// Reverses the fresh case: once the supplier block is the lower one, its bottom sets where the
// table starts.
TEST_F(DocPage, SupplierBlockLowerThanTheNoteBlockDecidesTheTableTop) {
    // The trailing empty lines make Label12 taller without adding visible text.
    child<PageLabel>(*doc, "Label12")->setText("Местоиздаване\nPlace of publishment\n\n\n");
    // The precondition: setText alone must already have made Panel4 taller than the note block, or
    // the test would only repeat the fresh case.
    ASSERT_GT(bottomOf(child<ContentPanel>(*doc, "Panel4")),
              bottomOf(child<ContentPanel>(*doc, "Panel2")));
    doc->showComposed();  // arranges the blocks again
    EXPECT_EQ(child<PageGrid>(*doc, "StringGrid2")->y(),
              bottomOf(child<ContentPanel>(*doc, "Panel4")) + 5);
}

TEST_F(DocPage, NewMarksTheAmountsOnceAndAlignsThem) {
    DocumentPage& d = *doc;
    // The six amount labels show 0 with a currency mark. The home net amount starts 35 pixels
    // right of Label6, every amount shares the net amount's right edge, and the captions share
    // Label6's left x.
    auto check = [&d] {
        for (PageLabel* leva :
             {d.fieldLabel(F::NetHome), d.fieldLabel(F::VatHome), d.fieldLabel(F::PayableHome)})
            EXPECT_EQ(leva->text(), "0 BGL");
        for (PageLabel* foreign : {d.fieldLabel(F::NetForeign), d.fieldLabel(F::VatForeign),
                                   d.fieldLabel(F::PayableForeign)})
            EXPECT_EQ(foreign->text(), "0 EUR");
        EXPECT_EQ(d.fieldLabel(F::NetHome)->x(),
                  child<PageLabel>(d, "Label6")->x() + child<PageLabel>(d, "Label6")->width() + 35);
        const int right = d.fieldLabel(F::NetHome)->x() + d.fieldLabel(F::NetHome)->width();
        for (PageLabel* amount :
             {d.fieldLabel(F::VatHome), d.fieldLabel(F::PayableHome), d.fieldLabel(F::NetForeign),
              d.fieldLabel(F::VatForeign), d.fieldLabel(F::PayableForeign)})
            EXPECT_EQ(amount->x() + amount->width(), right) << amount->text().toStdString();
        EXPECT_EQ(d.fieldLabel(F::VatCaption)->x(), child<PageLabel>(d, "Label6")->x());
        EXPECT_EQ(child<PageLabel>(d, "Label4")->x(), child<PageLabel>(d, "Label6")->x());
    };
    check();
    // Drawing shows the marks without writing them into the document.
    const QByteArray before = DocumentJson::write(run->document());
    d.renderAndLayOut();
    check();
    EXPECT_EQ(DocumentJson::write(run->document()), before);
    EXPECT_FALSE(run->document().amountsMarked);

    // Wider amounts still end at one edge; the marks are not added again.
    run->document().setText(DocumentField::NetHome, "1234567.89 BGL");
    // This amount has no mark, so rendering must add " EUR", while NetHome already carries its
    // mark and must not get a second one.
    run->document().setText(DocumentField::PayableForeign, "5.00");
    d.renderAndLayOut();
    EXPECT_EQ(d.fieldLabel(F::PayableForeign)->text(), "5.00 EUR");
    const int right = d.fieldLabel(F::NetHome)->x() + d.fieldLabel(F::NetHome)->width();
    EXPECT_EQ(d.fieldLabel(F::PayableForeign)->x() + d.fieldLabel(F::PayableForeign)->width(),
              right);
    EXPECT_EQ(d.fieldLabel(F::PayableHome)->x() + d.fieldLabel(F::PayableHome)->width(), right);
    // The panel holding the amounts must widen to contain the shared right edge of the wider
    // amounts.
    EXPECT_GE(child<ContentPanel>(d, "Panel6")->width(), right);

    // A composed document keeps the currencies it was composed with, whatever the line table
    // holds when the page is drawn again.
    run->markComposed();
    run->document().markAmounts("EUR", "BGN");
    const QByteArray composed = DocumentJson::write(run->document());
    d.renderAndLayOut();
    // Drawing a composed document again also leaves it unchanged.
    EXPECT_EQ(DocumentJson::write(run->document()), composed);
    EXPECT_EQ(d.fieldLabel(F::PayableForeign)->text(), "5.00 BGN");
}

TEST_F(DocPage, NewCentresTheMarkAndTheNumberLineUnderTheTitle) {
    DocumentPage& d = *doc;
    run->document().setText(DocumentField::Title, "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    // The title is moved by hand so that the centring is checked against its current place, not
    // its design place.
    d.fieldLabel(F::Title)->move(100, 16);
    run->document().setText(DocumentField::NumberLine, "№ 0000000042 / Дата(Date): 14.03.2007");
    d.renderAndLayOut();
    // Centred by integer division: a 300-pixel title at x 100 and a 200-pixel label give 100 + 50
    // = 150.
    for (PageLabel* l : {d.fieldLabel(F::PrintMark), d.fieldLabel(F::NumberLine)})
        EXPECT_EQ(l->x(), 100 + (d.fieldLabel(F::Title)->width() - l->width()) / 2);
    // The re-layout centres the two lines under the title without moving the title.
    EXPECT_EQ(d.fieldLabel(F::Title)->x(), 100);
}

TEST_F(DocPage, OnlyTheNameAndAddressLinesShowTheAmpersand) {
    DocumentPage& d = *doc;
    // These labels show the text as typed, single and double ampersands alike.
    for (PageLabel* literal :
         {d.fieldLabel(F::CustomerName), d.fieldLabel(F::CustomerNameEn),
          d.fieldLabel(F::CustomerAddress), d.fieldLabel(F::CustomerAddressEn),
          d.fieldLabel(F::SupplierName), d.fieldLabel(F::SupplierNameLine2),
          d.fieldLabel(F::SupplierAddress), d.fieldLabel(F::SupplierAddressLine2)}) {
        literal->setText("Р&Д && син");
        EXPECT_EQ(literal->shownText(), "Р&Д && син");
    }
    // These labels read '&' as a mnemonic mark: a single one is hidden, "&&" shows one ampersand,
    // and a trailing one disappears.
    for (PageLabel* marked : {d.fieldLabel(F::CustomerPerson), d.fieldLabel(F::CustomerPersonEn),
                              d.fieldLabel(F::SupplierPerson), d.fieldLabel(F::Bank),
                              d.fieldLabel(F::Recipient), d.fieldLabel(F::Title)}) {
        marked->setText("Р&Д && син&");
        EXPECT_EQ(marked->shownText(), "РД & син");
    }
    // The hidden mark takes no room.
    run->document().setText(DocumentField::CustomerPerson, "A&B");
    run->document().setText(DocumentField::CustomerName, "AB");
    run->announceDocument();
    // Equal widths for "A&B" and "AB" show that the hidden mark is left out when the label sizes
    // itself.
    EXPECT_EQ(d.fieldLabel(F::CustomerPerson)->width(), d.fieldLabel(F::CustomerName)->width());
}

TEST_F(DocPage, TheLineTableListsShowOnThePageAtEveryChange) {
    QComboBox* type = child<QComboBox>(form1, "ComboBox2");
    // Clears the edit text so that the typed letters alone make up the combo box text.
    type->clearEditText();
    // The title must follow each keystroke, not only a finished entry.
    typeText(type->lineEdit(), "ФА");
    EXPECT_EQ(doc->fieldLabel(F::Title)->text(), "ФА");
    typeText(type->lineEdit(), "К");
    EXPECT_EQ(doc->fieldLabel(F::Title)->text(), "ФАК");

    child<QComboBox>(form1, "ComboBox1")->setCurrentIndex(1);
    EXPECT_EQ(doc->fieldLabel(F::NoteKind)->text(), "Кредитно известие / Credit note");
    // Index 0 clears the note kind on the page.
    child<QComboBox>(form1, "ComboBox1")->setCurrentIndex(0);
    EXPECT_EQ(doc->fieldLabel(F::NoteKind)->text(), "");
    child<QComboBox>(form1, "ComboBox4")->setCurrentIndex(2);
    EXPECT_EQ(doc->fieldLabel(F::Ground)->text(), "чл. 113, ал. 9");
}

// Built without the fixture so that the settings file exists before anything reads it.
TEST(DocPageStart, ListsReadFromTheSettingsAreNoChange) {
    TempFolder start;
    // The file as the program writes it: Windows-1251, one byte a letter.
    QStringEncoder cp1251("windows-1251");
    // Without the codec the test stops here rather than write a file in some other encoding.
    ASSERT_TRUE(cp1251.isValid());
    const QByteArray file = cp1251(
        u"20%\r\nПРОФОРМА ФАКТУРА / PROFORMA INVOICE\r\n"
        u"Дебитно известие / Debit note\r\nчл. 22, ал. 2\r\n");
    ASSERT_TRUE(file.startsWith("20%\r\n\xCF\xD0\xCE\xD4\xCE\xD0\xCC\xC0 "));  // "ПРОФОРМА"
    start.write("Emem.txt", file);
    ScriptedDialogs dialogs;
    dialogs.expectInput(std::nullopt);
    InvoiceRun run(start.path());
    LineTableWindow form1(start.path(), run.table(), run.settings(), dialogs);
    // The page is connected to the lists before build fills them, so the page keeping its defaults
    // below shows that filling them is not reported as a change.
    Program::followLists(form1, run);
    form1.build();
    RecordingShell shell;
    DocumentPage doc(run, dialogs, shell);
    doc.build();
    // The lists took the file's lines...
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox2")->currentText(),
              "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox1")->currentText(),
              "Дебитно известие / Debit note");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox4")->currentText(), "чл. 22, ал. 2");
    // ...and the page did not hear of it.
    EXPECT_EQ(doc.fieldLabel(F::Title)->text(), "ФАКТУРА / INVOICE");
    EXPECT_EQ(doc.fieldLabel(F::NoteKind)->text(), "");
    // The unset ground is drawn as a row of 76 dots.
    EXPECT_EQ(doc.fieldLabel(F::Ground)->text(), QString(76, u'.'));
}

TEST_F(DocPage, ArticleTableNeverSelectsOrEdits) {
    PageGrid* grid = child<PageGrid>(*doc, "StringGrid2");
    grid->setCell(1, 1, "Description");
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    // A click, a double click and a key press are the ways a Qt item view would normally start
    // selecting or editing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    typeText(grid, "x");
    EXPECT_FALSE(grid->selectionModel()->hasSelection());
    // No QLineEdit under the viewport means no cell editor was opened.
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), "Description");
    // With no focus the grid cannot take keys at all.
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
}

TEST_F(DocPage, NoteTableTakesTypingBelowItsCaptions) {
    PageGrid* grid = child<PageGrid>(*doc, "StringGrid1");
    // StringGrid1 is hidden by default, so it is shown first for the clicks to reach its viewport.
    grid->show();
    // Rows 0 and 1 are the grid's two fixed caption rows and refuse editing; row 2 is the first
    // one that takes typing.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);
    const QModelIndex typed = grid->model()->index(2, 2);
    // A single click must be enough to open the cell editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(typed).center());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    typeText(editor, "12.50");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the text after the key
    EXPECT_EQ(grid->cell(2, 2), "12.50");
}

TEST_F(DocPage, RendersTheDocumentsFieldsNumberAndLogo) {
    Document& d = run->document();
    // The supplier name is a literal field, so its ampersand must survive to the shown text.
    d.setText(DocumentField::SupplierName, "Квилмар & Син ООД");
    d.number = "0000000042";
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray bitmap;  // a logo is kept as a bitmap file
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    d.logo = bitmap;
    run->announceDocument();
    EXPECT_EQ(doc->fieldLabel(F::SupplierName)->shownText(), "Квилмар & Син ООД");
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0000000042");
    // Both images are converted to RGB32, because the decoded picture's format may differ while
    // its pixels match.
    EXPECT_EQ(child<PagePicture>(*doc, "Image2")->picture().convertToFormat(QImage::Format_RGB32),
              logo);

    d.logo.clear();
    run->announceDocument();
    // Clearing the bytes clears the picture rather than keeping the old logo.
    EXPECT_TRUE(child<PagePicture>(*doc, "Image2")->picture().isNull());

    // Bytes in another picture format (from the server or the record) reach no other decoder.
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    logo.save(&pngBuffer, "PNG");
    d.logo = png;
    run->announceDocument();
    // The PNG bytes hold a valid image, yet the picture stays null: only the bitmap form is
    // decoded.
    EXPECT_TRUE(child<PagePicture>(*doc, "Image2")->picture().isNull());
}

// The caption and the number together, as the VAT line is read on the printed page.
QString vatLine(const DocumentPage& doc, const char* caption, F field) {
    // Takes the caption's first line, the part before the first line break, and puts the field's
    // shown text right after it.
    return child<PageLabel>(doc, caption)->text().section(u'\n', 0, 0) +
           doc.fieldLabel(field)->shownText();
}

TEST_F(DocPage, VatNumbersArePrintedOnceWithTheirPrefix) {
    const struct {
        QString typed;
        QString line;
    } cases[] = {
        {"BG123456789", "ИН по ЗДДС BG123456789"},
        {"123456789", "ИН по ЗДДС BG123456789"},
        {"DE123456789", "ИН по ЗДДС DE123456789"},
        {"-", "ИН по ЗДДС -"},
    };
    Document& d = run->document();
    for (const auto& c : cases) {
        // Supplier and customer get the same value to show that both follow one rule.
        d.setText(F::SupplierVatNumber, c.typed);
        d.setText(F::CustomerVatNumber, c.typed);
        run->announceDocument();
        EXPECT_EQ(vatLine(*doc, "Label64", F::SupplierVatNumber), c.line);
        EXPECT_EQ(vatLine(*doc, "Label25", F::CustomerVatNumber), c.line);
    }
}

TEST_F(DocPage, TypedNoteCellsBelongToTheDocument) {
    child<PageGrid>(*doc, "StringGrid1")->setCell(1, 3, "411");
    // A cell set in the note grid is written through to the document, not only kept in the view.
    EXPECT_EQ(run->document().noteCell(1, 3), "411");
}

// The logo is transparent: the colour of its bottom-left pixel is its background, and there the
// page shows through; the rest of the picture is drawn as it is.
TEST_F(DocPage, LogoLetsThePageShowThroughItsBackground) {
    const QColor background(200, 30, 200);
    QImage logo(40, 20, QImage::Format_RGB32);
    // The whole image is first filled with the background, so the bottom-left pixel that names the
    // background carries this colour.
    logo.fill(background);
    QImage mark(20, 10, QImage::Format_RGB32);
    mark.fill(Qt::blue);
    {
        QPainter painter(&logo);
        painter.drawImage(10, 5, mark);
    }
    QByteArray bitmap;  // a logo is kept as a bitmap file
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    run->setLogo(bitmap);
    // The stored picture keeps the background colour; it is only left out when the picture is
    // drawn.
    EXPECT_EQ(child<PagePicture>(*doc, "Image2")->picture().convertToFormat(QImage::Format_RGB32),
              logo);

    // 40 × 20 drawn into 233 × 97 with its proportions kept: 194 × 97, from x = 19.
    const QImage page =
        doc->sheet()->grab(child<PagePicture>(*doc, "Image2")->geometry()).toImage();
    // The point is inside the logo's area at its top-left, where the background lies, so the
    // page's white must show there. The mark covers x 10 to 30 of 40 and y 5 to 15 of 20, which
    // scales to about x 67 to 164 and y 24 to 73 in the grab, so the middle point (116, 48) falls
    // on the blue mark.
    const QPoint corner(19 + 8, 8);
    const QPoint middle(233 / 2, 97 / 2);
    EXPECT_EQ(QColor(page.pixel(corner)).name(), QColor(Qt::white).name());
    EXPECT_EQ(QColor(page.pixel(middle)).name(), QColor(Qt::blue).name());
}

TEST_F(DocPage, ButtonsAndClosingReachThePrintDialog) {
    // The spies count emissions, so each signal must fire exactly once for its action.
    QSignalSpy print(doc.get(), &DocumentPage::printClicked);
    QSignalSpy closed(doc.get(), &DocumentPage::pageClosed);
    QTest::mouseClick(child<QToolButton>(*doc, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(print.count(), 1);
    // close() must accept the close, and closing emits pageClosed and hides the window.
    EXPECT_TRUE(doc->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(doc->isVisible());
}

}  // namespace
