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

using DocPage = PageFixture;

TEST_F(DocPage, WindowSheetAndButtons) {
    EXPECT_EQ(doc->windowTitle(), "Фактура");
    EXPECT_TRUE(doc->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(doc->sheet->geometry(), QRect(8, 8, 859, 1168));
    EXPECT_TRUE(doc->sheet->autoFillBackground());
    EXPECT_EQ(doc->sheet->palette().color(QPalette::Window), QColor(Qt::white));

    const std::tuple<QToolButton*, QRect, QString> buttons[] = {
        {doc->printButton, {8, 13, 128, 76}, "Отпечатай"},
        {doc->newInvoiceButton, {8, 96, 128, 76}, "Нова фактура"},
    };
    for (const auto& [button, place, text] : buttons) {
        EXPECT_EQ(button->geometry(), place);
        EXPECT_EQ(button->text(), text);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->font().pixelSize(), 11);
        EXPECT_FALSE(button->isAncestorOf(doc->sheet));
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_NE(doc->printButton->icon().cacheKey(), doc->newInvoiceButton->icon().cacheKey());

    // Beside the sheet and never printed: the number.
    EXPECT_FALSE(doc->sheet->isAncestorOf(doc->numberLabel));
    EXPECT_FALSE(doc->numberLabel->isVisible());
    EXPECT_EQ(doc->numberLabel->text(), "0");
    EXPECT_EQ(doc->numberLabel->pos(), QPoint(888, 320));

    EXPECT_EQ(doc->logo->geometry(), QRect(600, 8, 233, 97));
    EXPECT_TRUE(doc->logo->picture().isNull());
    EXPECT_EQ(doc->capture->geometry(), QRect(792, 1128, 42, 35));
    EXPECT_FALSE(doc->capture->isVisible());

    EXPECT_EQ(doc->articleGrid->geometry().topLeft(), QPoint(32, 324));
    EXPECT_EQ(doc->articleGrid->width(), 800);
    EXPECT_EQ(doc->articleGrid->columnCount(), 8);
    EXPECT_EQ(doc->articleGrid->rowCount(), 2);
    EXPECT_EQ(doc->articleGrid->fixedRows(), 0);
    EXPECT_EQ(doc->articleGrid->font().pixelSize(), 13);
    EXPECT_EQ(doc->noteGrid->parentWidget(), doc->lowerBlock);
    EXPECT_EQ(doc->noteGrid->geometry(), QRect(480, 216, 270, 110));
    EXPECT_EQ(doc->noteGrid->columnCount(), 3);
    EXPECT_EQ(doc->noteGrid->fixedRows(), 2);
    EXPECT_FALSE(doc->noteGrid->isVisible());
    EXPECT_FALSE(doc->noteBlock->isVisible());
    for (const auto& [rule, place] : std::initializer_list<std::pair<PageRule*, QRect>>{
             {doc->ruleUnderWords, {16, 36, 401, 2}},
             {doc->ruleAbovePayment, {0, 212, 377, 2}},
             {doc->ruleAbovePayable, {0, 108, 241, 2}}})
        EXPECT_EQ(rule->geometry(), place);
    EXPECT_EQ(doc->ruleUnderArticles->geometry().left(), 48);
    EXPECT_EQ(doc->ruleUnderArticles->size(), QSize(777, 2));
    EXPECT_EQ(doc->ruleAboveSignatures->size(), QSize(737, 1));
}

// The part of `w` that is not cut off by the window or by any panel or scrolled area it is in.
QRect shownPart(const QWidget* w) {
    QRect shown = w->rect();
    for (; !w->isWindow(); w = w->parentWidget())
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    return shown;
}

// However the page window opens, maximized or at its normal 926 × 549, its own buttons are in
// view, whole, without scrolling the sheet.
TEST_F(DocPage, ItsOwnButtonsAreInViewAsItOpens) {
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowNoState}) {
        doc->setWindowState(state);
        QCoreApplication::processEvents();
        SCOPED_TRACE(doc->size().width());
        if (state == Qt::WindowNoState) {
            EXPECT_EQ(doc->size(), QSize(926, 549));
        }
        // The sheet takes what the window has beside the buttons.
        EXPECT_GE(shownPart(doc->sheet).width(), doc->width() - 200);
        for (QToolButton* button : {doc->printButton, doc->newInvoiceButton}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(shownPart(button).size(), button->size());
        }
    }
}

TEST_F(DocPage, FooterNamesTheMaker) {
    EXPECT_TRUE(doc->footerLabel->text().startsWith("Printed from QUILLMAR 2007, " QM_MAKER_NAME));
    EXPECT_TRUE(doc->footerLabel->text().endsWith(QM_MAKER_CONTACT));
    EXPECT_EQ(doc->footerLabel->lineCount(), 1);
}

TEST_F(DocPage, FreshPageArrangesItsBlocks) {
    // One line of Arial 13 is 16 pixels, so the blocks have their design heights.
    EXPECT_EQ(doc->customerBlock->geometry(), QRect(56, 112, doc->customerBlock->width(), 168));
    EXPECT_EQ(doc->supplierBlock->geometry(), QRect(552, 112, doc->supplierBlock->width(), 201));
    EXPECT_EQ(doc->noteBlock->size().height(), 37);
    EXPECT_EQ(doc->signatureBlock->height(), 88);
    EXPECT_EQ(doc->lowerBlock->height(), 329);
    EXPECT_EQ(doc->totalsBlock->height(), 144);

    // The hidden note block ends at 319, under the supplier block's 313: the table starts at 324.
    EXPECT_EQ(doc->noteBlock->y(), 282);
    EXPECT_EQ(doc->articleGrid->y(), 324);
    EXPECT_EQ(doc->articleGrid->height(), 41);
    EXPECT_EQ(doc->ruleUnderArticles->y(), 324 + 41 + 15);
    EXPECT_EQ(doc->lowerBlock->y(), doc->ruleUnderArticles->y() + 2 + 6);
    EXPECT_EQ(doc->ruleAboveSignatures->y(), bottomOf(doc->lowerBlock) + 7);
    EXPECT_EQ(doc->signatureBlock->y(), bottomOf(doc->ruleAboveSignatures) + 9);
    // The header and the footer keep their places.
    EXPECT_EQ(doc->titleLabel->pos(), QPoint(305, 16));
    EXPECT_EQ(doc->footerLabel->pos(), QPoint(72, 1144));
}

TEST_F(DocPage, SupplierBlockLowerThanTheNoteBlockDecidesTheTableTop) {
    doc->placeOfIssueCaption->setText("Местоиздаване\nPlace of publishment\n\n\n");
    ASSERT_GT(bottomOf(doc->supplierBlock), bottomOf(doc->noteBlock));
    doc->arrange();
    EXPECT_EQ(doc->articleGrid->y(), bottomOf(doc->supplierBlock) + 5);
}

TEST_F(DocPage, NewMarksTheAmountsOnceAndAlignsThem) {
    DocumentPage& d = *doc;
    auto check = [&d] {
        for (PageLabel* leva : {d.netHomeLabel, d.vatHomeLabel, d.payableHomeLabel})
            EXPECT_EQ(leva->text(), "0 BGL");
        for (PageLabel* foreign : {d.netForeignLabel, d.vatForeignLabel, d.payableForeignLabel})
            EXPECT_EQ(foreign->text(), "0 EUR");
        EXPECT_EQ(d.netHomeLabel->x(), d.netCaption->x() + d.netCaption->width() + 35);
        const int right = d.netHomeLabel->x() + d.netHomeLabel->width();
        for (PageLabel* amount : {d.vatHomeLabel, d.payableHomeLabel, d.netForeignLabel,
                                  d.vatForeignLabel, d.payableForeignLabel})
            EXPECT_EQ(amount->x() + amount->width(), right) << amount->text().toStdString();
        EXPECT_EQ(d.vatCaptionLabel->x(), d.netCaption->x());
        EXPECT_EQ(d.payableCaption->x(), d.netCaption->x());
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
    run->document().setText(DocumentField::PayableForeign, "5.00");
    d.renderAndLayOut();
    EXPECT_EQ(d.payableForeignLabel->text(), "5.00 EUR");
    const int right = d.netHomeLabel->x() + d.netHomeLabel->width();
    EXPECT_EQ(d.payableForeignLabel->x() + d.payableForeignLabel->width(), right);
    EXPECT_EQ(d.payableHomeLabel->x() + d.payableHomeLabel->width(), right);
    EXPECT_GE(d.totalsBlock->width(), right);

    // A composed document keeps the currencies it was composed with, whatever the line table
    // holds when the page is drawn again.
    run->markComposed();
    run->document().markAmounts("EUR", "BGN");
    const QByteArray composed = DocumentJson::write(run->document());
    d.renderAndLayOut();
    EXPECT_EQ(DocumentJson::write(run->document()), composed);
    EXPECT_EQ(d.payableForeignLabel->text(), "5.00 BGN");
}

TEST_F(DocPage, NewCentresTheMarkAndTheNumberLineUnderTheTitle) {
    DocumentPage& d = *doc;
    run->document().setText(DocumentField::Title, "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    d.titleLabel->move(100, 16);
    run->document().setText(DocumentField::NumberLine, "№ 0000000042 / Дата(Date): 14.03.2007");
    d.renderAndLayOut();
    for (PageLabel* l : {d.printMarkLabel, d.numberLineLabel})
        EXPECT_EQ(l->x(), 100 + (d.titleLabel->width() - l->width()) / 2);
    EXPECT_EQ(d.titleLabel->x(), 100);
}

TEST_F(DocPage, OnlyTheNameAndAddressLinesShowTheAmpersand) {
    DocumentPage& d = *doc;
    for (PageLabel* literal :
         {d.customerNameLabel, d.customerNameEnLabel, d.customerAddressLabel,
          d.customerAddressEnLabel, d.supplierNameLabel, d.supplierNameLine2Label,
          d.supplierAddressLabel, d.supplierAddressLine2Label}) {
        literal->setText("Р&Д && син");
        EXPECT_EQ(literal->shownText(), "Р&Д && син");
    }
    for (PageLabel* marked : {d.customerPersonLabel, d.customerPersonEnLabel, d.supplierPersonLabel,
                              d.bankLabel, d.recipientLabel, d.titleLabel}) {
        marked->setText("Р&Д && син&");
        EXPECT_EQ(marked->shownText(), "РД & син");
    }
    // The hidden mark takes no room.
    run->document().setText(DocumentField::CustomerPerson, "A&B");
    run->document().setText(DocumentField::CustomerName, "AB");
    run->announceDocument();
    EXPECT_EQ(d.customerPersonLabel->width(), d.customerNameLabel->width());
}

TEST_F(DocPage, TheLineTableListsShowOnThePageAtEveryChange) {
    QComboBox* type = child<QComboBox>(form1, "ComboBox2");
    type->clearEditText();
    typeText(type->lineEdit(), "ФА");
    EXPECT_EQ(doc->titleLabel->text(), "ФА");
    typeText(type->lineEdit(), "К");
    EXPECT_EQ(doc->titleLabel->text(), "ФАК");

    child<QComboBox>(form1, "ComboBox1")->setCurrentIndex(1);
    EXPECT_EQ(doc->noteKindLabel->text(), "Кредитно известие / Credit note");
    child<QComboBox>(form1, "ComboBox1")->setCurrentIndex(0);
    EXPECT_EQ(doc->noteKindLabel->text(), "");
    child<QComboBox>(form1, "ComboBox4")->setCurrentIndex(2);
    EXPECT_EQ(doc->groundLabel->text(), "чл. 113, ал. 9");
}

TEST(DocPageStart, ListsReadFromTheSettingsAreNoChange) {
    TempFolder start;
    // The file as the program writes it: Windows-1251, one byte a letter.
    QStringEncoder cp1251("windows-1251");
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
    Program::followLists(form1, run);
    form1.build();
    DocumentPage doc(run);
    doc.build();
    // The lists took the file's lines...
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox2")->currentText(),
              "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox1")->currentText(),
              "Дебитно известие / Debit note");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox4")->currentText(), "чл. 22, ал. 2");
    // ...and the page did not hear of it.
    EXPECT_EQ(doc.titleLabel->text(), "ФАКТУРА / INVOICE");
    EXPECT_EQ(doc.noteKindLabel->text(), "");
    EXPECT_EQ(doc.groundLabel->text(), QString(76, u'.'));
}

TEST_F(DocPage, ArticleTableNeverSelectsOrEdits) {
    PageGrid* grid = doc->articleGrid;
    grid->setCell(1, 1, "Description");
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    typeText(grid, "x");
    EXPECT_FALSE(grid->selectionModel()->hasSelection());
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), "Description");
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
}

TEST_F(DocPage, NoteTableTakesTypingBelowItsCaptions) {
    PageGrid* grid = doc->noteGrid;
    grid->show();
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);
    const QModelIndex typed = grid->model()->index(2, 2);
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
    EXPECT_EQ(doc->supplierNameLabel->shownText(), "Квилмар & Син ООД");
    EXPECT_EQ(doc->numberLabel->text(), "0000000042");
    EXPECT_EQ(doc->logo->picture().convertToFormat(QImage::Format_RGB32), logo);

    d.logo.clear();
    run->announceDocument();
    EXPECT_TRUE(doc->logo->picture().isNull());

    // Bytes in another picture format (from the server or the record) reach no other decoder.
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    logo.save(&pngBuffer, "PNG");
    d.logo = png;
    run->announceDocument();
    EXPECT_TRUE(doc->logo->picture().isNull());
}

TEST_F(DocPage, TypedNoteCellsBelongToTheDocument) {
    doc->noteGrid->setCell(1, 3, "411");
    EXPECT_EQ(run->document().noteCell(1, 3), "411");
}

// The logo is transparent: the colour of its bottom-left pixel is its background, and there the
// page shows through; the rest of the picture is drawn as it is.
TEST_F(DocPage, LogoLetsThePageShowThroughItsBackground) {
    const QColor background(200, 30, 200);
    QImage logo(40, 20, QImage::Format_RGB32);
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
    EXPECT_EQ(doc->logo->picture().convertToFormat(QImage::Format_RGB32), logo);

    // 40 × 20 drawn into 233 × 97 with its proportions kept: 194 × 97, from x = 19.
    const QImage page = doc->sheet->grab(doc->logo->geometry()).toImage();
    const QPoint corner(19 + 8, 8);
    const QPoint middle(233 / 2, 97 / 2);
    EXPECT_EQ(QColor(page.pixel(corner)).name(), QColor(Qt::white).name());
    EXPECT_EQ(QColor(page.pixel(middle)).name(), QColor(Qt::blue).name());
}

TEST_F(DocPage, ButtonsAndClosingReachThePrintDialog) {
    QSignalSpy print(doc.get(), &DocumentPage::printClicked);
    QSignalSpy closed(doc.get(), &DocumentPage::pageClosed);
    QTest::mouseClick(doc->printButton, Qt::LeftButton);
    EXPECT_EQ(print.count(), 1);
    EXPECT_TRUE(doc->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(doc->isVisible());
}

}  // namespace
