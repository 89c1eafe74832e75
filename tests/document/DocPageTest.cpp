#include "PageFixture.h"
#include "document/ContentPanel.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "document/PageRule.h"
#include "support/Printers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QBuffer>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

namespace {

using DocPage = PageFixture;

const QColor kSilver(192, 192, 192);
const QString k40Dots(40, u'.');
const QString k76Dots(76, u'.');

enum class Back { Sheet, Silver };

struct Design {
    PageLabel* label;
    const char* name;
    QWidget* parent;
    QPoint place;  // (-1, -1): placed by the layout action, not at a fixed point
    QString text;
    QString family;
    int pixels;
    bool bold;
    Back back;
};

TEST_F(DocPage, WindowSheetAndButtons) {
    EXPECT_EQ(doc->windowTitle(), "Фактура");
    EXPECT_TRUE(doc->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(doc->Panel1->geometry(), QRect(8, 8, 859, 1168));
    EXPECT_TRUE(doc->Panel1->autoFillBackground());
    EXPECT_EQ(doc->Panel1->palette().color(QPalette::Window), QColor(Qt::white));

    const std::tuple<QToolButton*, QRect, QString> buttons[] = {
        {doc->SpeedButton1, {872, 13, 128, 76}, "Отпечатай"},
        {doc->SpeedButton3, {872, 96, 128, 76}, "Нова фактура"},
    };
    for (const auto& [button, place, text] : buttons) {
        EXPECT_EQ(button->geometry(), place);
        EXPECT_EQ(button->text(), text);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->font().pixelSize(), 11);
        EXPECT_FALSE(button->isAncestorOf(doc->Panel1));
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_NE(doc->SpeedButton1->icon().cacheKey(), doc->SpeedButton3->icon().cacheKey());

    // Beside the sheet and never printed: the number.
    EXPECT_FALSE(doc->Panel1->isAncestorOf(doc->NO));
    EXPECT_FALSE(doc->NO->isVisible());
    EXPECT_EQ(doc->NO->text(), "0");
    EXPECT_EQ(doc->NO->pos(), QPoint(888, 320));

    EXPECT_EQ(doc->Image2->geometry(), QRect(600, 8, 233, 97));
    EXPECT_TRUE(doc->Image2->picture().isNull());
    EXPECT_EQ(doc->Image1->geometry(), QRect(792, 1128, 42, 35));
    EXPECT_FALSE(doc->Image1->isVisible());

    EXPECT_EQ(doc->StringGrid2->geometry().topLeft(), QPoint(32, 324));
    EXPECT_EQ(doc->StringGrid2->width(), 800);
    EXPECT_EQ(doc->StringGrid2->columnCount(), 8);
    EXPECT_EQ(doc->StringGrid2->rowCount(), 2);
    EXPECT_EQ(doc->StringGrid2->fixedRows(), 0);
    EXPECT_EQ(doc->StringGrid2->font().pixelSize(), 13);
    EXPECT_EQ(doc->StringGrid1->parentWidget(), doc->Memo4);
    EXPECT_EQ(doc->StringGrid1->geometry(), QRect(480, 216, 270, 110));
    EXPECT_EQ(doc->StringGrid1->columnCount(), 3);
    EXPECT_EQ(doc->StringGrid1->fixedRows(), 2);
    EXPECT_FALSE(doc->StringGrid1->isVisible());
    EXPECT_FALSE(doc->Panel2->isVisible());
    for (const auto& [rule, place] :
         std::initializer_list<std::pair<PageRule*, QRect>>{{doc->Bevel2, {16, 36, 401, 2}},
                                                            {doc->Bevel6, {0, 212, 377, 2}},
                                                            {doc->Bevel4, {0, 108, 241, 2}}})
        EXPECT_EQ(rule->geometry(), place);
    EXPECT_EQ(doc->Bevel1->geometry().left(), 48);
    EXPECT_EQ(doc->Bevel1->size(), QSize(777, 2));
    EXPECT_EQ(doc->Bevel3->size(), QSize(737, 1));
}

TEST_F(DocPage, EveryLabelHasItsDesignPlaceTextAndFont) {
    TDoc& d = *doc;
    const QString arial = "Arial", times = "Times New Roman";
    const QString twoLineSignature = "/име, фамилия и подпис/\n   /name and signature/";
    const QPoint laidOut(-1, -1);
    const Design design[] = {
        {d.Label1,
         "Label1",
         d.Panel1,
         {305, 16},
         "ФАКТУРА / INVOICE",
         arial,
         24,
         true,
         Back::Sheet},
        {d.Label8, "Label8", d.Panel1, laidOut, "Оригинал / Original", arial, 21, true,
         Back::Sheet},
        {d.Label15, "Label15", d.Panel1, laidOut, "№ 0000000001 / Дата(Date): дд.мм.гггг", arial,
         16, false, Back::Silver},
        {d.Label24, "Label24", d.Panel3, {0, 0}, "КЛИЕНТ\nCustomer", arial, 13, true, Back::Sheet},
        {d.Label28, "Label28", d.Panel3, {0, 32}, "Адрес\nAddress", arial, 13, true, Back::Sheet},
        {d.Label31, "Label31", d.Panel3, {0, 64}, "МОЛ\nResp.Person", arial, 13, true, Back::Sheet},
        {d.Label25,
         "Label25",
         d.Panel3,
         {0, 104},
         "ИН по ЗДДС \nVAT",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label66, "Label66", d.Panel3, {0, 136}, "ИН\nID", arial, 13, true, Back::Sheet},
        {d.Label33, "Label33", d.Panel3, {88, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label23, "Label23", d.Panel3, {88, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label29, "Label29", d.Panel3, {88, 32}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label26, "Label26", d.Panel3, {88, 48}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label30, "Label30", d.Panel3, {88, 64}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label67, "Label67", d.Panel3, {88, 80}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label34, "Label34", d.Panel3, {96, 112}, "", arial, 13, false, Back::Silver},
        {d.Label65, "Label65", d.Panel3, {96, 144}, "", arial, 13, false, Back::Silver},
        {d.Label45,
         "Label45",
         d.Panel4,
         {0, 0},
         "ДОСТАВЧИК\nSUPPLIER",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label48, "Label48", d.Panel4, {0, 32}, "Адрес\nAddress", arial, 13, true, Back::Sheet},
        {d.Label50, "Label50", d.Panel4, {0, 64}, "МОЛ\nResp.Person", arial, 13, true, Back::Sheet},
        {d.Label64,
         "Label64",
         d.Panel4,
         {0, 104},
         "ИН по ЗДДС BG\nVAT",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label69, "Label69", d.Panel4, {0, 136}, "ИН\nID", arial, 13, true, Back::Sheet},
        {d.Label12,
         "Label12",
         d.Panel4,
         {0, 168},
         "Местоиздаване\nPlace of publishment",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label46, "Label46", d.Panel4, {88, 0}, "(Фирма)", arial, 13, false, Back::Sheet},
        {d.Label63, "Label63", d.Panel4, {88, 16}, "(Фирма)", arial, 13, false, Back::Sheet},
        {d.Label47, "Label47", d.Panel4, {88, 32}, "(Адреса)", arial, 13, false, Back::Sheet},
        {d.Label54, "Label54", d.Panel4, {88, 48}, "(Адреса)", arial, 13, false, Back::Sheet},
        {d.Label49, "Label49", d.Panel4, {88, 64}, "(МОЛ)", arial, 13, false, Back::Sheet},
        {d.Label68, "Label68", d.Panel4, {88, 80}, "(МОЛ)", arial, 13, false, Back::Sheet},
        {d.Label11, "Label11", d.Panel4, {104, 104}, "(Идент.Ном.)", arial, 13, true, Back::Sheet},
        {d.Label10, "Label10", d.Panel4, {104, 144}, "(Идент.Ном.)", arial, 13, true, Back::Sheet},
        {d.Label16,
         "Label16",
         d.Panel4,
         {144, 169},
         QString(24, u'.'),
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label70,
         "Label70",
         d.Panel4,
         {144, 185},
         QString(24, u'.'),
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label21, "Label21", d.Panel2, {0, 0}, "", times, 16, false, Back::Sheet},
        {d.Label22,
         "Label22",
         d.Panel2,
         {0, 21},
         "от дата / from date: , към фактура № / to invoice No: ",
         arial,
         13,
         false,
         Back::Silver},
        {d.Label36,
         "Label36",
         d.Memo4,
         {8, 0},
         "Словом:\nin words:",
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label18, "Label18", d.Memo4, {64, 0}, k76Dots, arial, 13, false, Back::Silver},
        {d.Label19, "Label19", d.Memo4, {64, 48}, k76Dots, arial, 13, false, Back::Silver},
        {d.Label20,
         "Label20",
         d.Memo4,
         {48, 64},
         "/основание за неначисляване на ДДС и при нулева ставка/\n"
         "/reason for defiency in account of VAT and at zero-rating/",
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label55, "Label55", d.Memo4, {64, 104}, k76Dots, arial, 13, false, Back::Silver},
        {d.Label56,
         "Label56",
         d.Memo4,
         {24, 120},
         "/обстоятелства, които определят стоката като ново превозно средство/\n"
         "         /circumstances, that define the goods as new vehicle/",
         arial,
         11,
         false,
         Back::Sheet},
        {d.Label58,
         "Label58",
         d.Memo4,
         {0, 160},
         "Дата на данъчното събитие / Date of tax event",
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label57, "Label57", d.Memo4, {288, 161}, "дд.мм.гггг", arial, 13, false, Back::Silver},
        {d.Label27,
         "Label27",
         d.Memo4,
         {0, 184},
         "Дата на плащане / Date of payment",
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label40, "Label40", d.Memo4, {288, 185}, "дд.мм.гггг", arial, 13, false, Back::Silver},
        {d.Label44, "Label44", d.Memo4, {8, 217}, "Плащане\nPayment", arial, 13, true, Back::Sheet},
        {d.Label37, "Label37", d.Memo4, {80, 225}, k40Dots, arial, 13, false, Back::Silver},
        {d.Label43, "Label43", d.Memo4, {8, 249}, "Банка\nBank", arial, 13, true, Back::Sheet},
        {d.Label38, "Label38", d.Memo4, {80, 257}, k40Dots, arial, 13, false, Back::Silver},
        {d.Label42, "Label42", d.Memo4, {8, 289}, "IBAN", arial, 13, true, Back::Sheet},
        {d.Label39, "Label39", d.Memo4, {80, 289}, k40Dots, arial, 13, false, Back::Silver},
        {d.Label41, "Label41", d.Memo4, {8, 313}, "SWIFT/BIC", arial, 13, true, Back::Sheet},
        {d.Label53, "Label53", d.Memo4, {80, 313}, k40Dots, arial, 13, false, Back::Silver},
        {d.Label6,
         "Label6",
         d.Panel6,
         {2, 0},
         "Данъчна основа\nTax basis",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label5, "Label5", d.Panel6, laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {d.Label59, "Label59", d.Panel6, laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {d.Label2,
         "Label2",
         d.Panel6,
         {2, 40},
         "Данъчна ставка %\nразмер на данъка\nVAT \nTotal VAT",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label7, "Label7", d.Panel6, laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {d.Label60, "Label60", d.Panel6, laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {d.Label4,
         "Label4",
         d.Panel6,
         {2, 112},
         "Сума за плащане\nTotal amount",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label3, "Label3", d.Panel6, laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {d.Label61, "Label61", d.Panel6, laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {d.Label32,
         "Label32",
         d.Panel5,
         {0, 0},
         "Получател\nRecipient",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label35, "Label35", d.Panel5, {80, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label71, "Label71", d.Panel5, {80, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label14, "Label14", d.Panel5, {80, 40}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label62, "Label62", d.Panel5, {80, 56}, twoLineSignature, arial, 13, false, Back::Sheet},
        {d.Label51,
         "Label51",
         d.Panel5,
         {396, 0},
         "Съставил\nIssuer",
         arial,
         13,
         true,
         Back::Sheet},
        {d.Label52, "Label52", d.Panel5, {473, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label72, "Label72", d.Panel5, {473, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label17, "Label17", d.Panel5, {469, 40}, k40Dots, arial, 13, false, Back::Sheet},
        {d.Label13,
         "Label13",
         d.Panel5,
         {467, 56},
         twoLineSignature,
         arial,
         13,
         false,
         Back::Sheet},
        {d.Label9,
         "Label9",
         d.Panel1,
         {72, 1144},
         "Printed from QUILLMAR 2007, " QM_MAKER_NAME ", " QM_MAKER_CONTACT,
         times,
         11,
         false,
         Back::Sheet},
    };
    ASSERT_EQ(std::size(design), 72u);
    for (const Design& e : design) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.label->parentWidget(), e.parent);
        if (e.place != laidOut) {
            EXPECT_EQ(e.label->pos(), e.place);
        }
        EXPECT_EQ(e.label->text(), e.text);
        EXPECT_EQ(e.label->font().family(), e.family);
        EXPECT_EQ(e.label->font().pixelSize(), e.pixels);
        EXPECT_EQ(e.label->font().bold(), e.bold);
        EXPECT_EQ(e.label->palette().color(QPalette::WindowText), QColor(Qt::black));
        const bool silver = e.back == Back::Silver;
        EXPECT_EQ(e.label->autoFillBackground(), silver);
        if (silver) {
            EXPECT_EQ(e.label->palette().color(QPalette::Window), kSilver);
        }
    }
    // The fixed boxes keep their size whatever they hold.
    for (PageLabel* fixed : {d.Label34, d.Label65, d.Label11, d.Label10}) {
        EXPECT_EQ(fixed->size(), QSize(113, 16));
        fixed->setText("BG1234567890123456789");
        EXPECT_EQ(fixed->size(), QSize(113, 16));
    }
}

TEST_F(DocPage, FooterNamesTheMaker) {
    EXPECT_TRUE(doc->Label9->text().startsWith("Printed from QUILLMAR 2007, " QM_MAKER_NAME));
    EXPECT_TRUE(doc->Label9->text().endsWith(QM_MAKER_CONTACT));
    EXPECT_EQ(doc->Label9->lineCount(), 1);
}

TEST_F(DocPage, FreshPageArrangesItsBlocks) {
    // One line of Arial 13 is 16 pixels, so the blocks have their design heights.
    EXPECT_EQ(doc->Panel3->geometry(), QRect(56, 112, doc->Panel3->width(), 168));
    EXPECT_EQ(doc->Panel4->geometry(), QRect(552, 112, doc->Panel4->width(), 201));
    EXPECT_EQ(doc->Panel2->size().height(), 37);
    EXPECT_EQ(doc->Panel5->height(), 88);
    EXPECT_EQ(doc->Memo4->height(), 329);
    EXPECT_EQ(doc->Panel6->height(), 144);

    // The hidden note block ends at 319, under the supplier block's 313: the table starts at 324.
    EXPECT_EQ(doc->Panel2->y(), 282);
    EXPECT_EQ(doc->StringGrid2->y(), 324);
    EXPECT_EQ(doc->StringGrid2->height(), 41);
    EXPECT_EQ(doc->Bevel1->y(), 324 + 41 + 15);
    EXPECT_EQ(doc->Memo4->y(), doc->Bevel1->y() + 2 + 6);
    EXPECT_EQ(doc->Bevel3->y(), bottomOf(doc->Memo4) + 7);
    EXPECT_EQ(doc->Panel5->y(), bottomOf(doc->Bevel3) + 9);
    // The header and the footer keep their places.
    EXPECT_EQ(doc->Label1->pos(), QPoint(305, 16));
    EXPECT_EQ(doc->Label9->pos(), QPoint(72, 1144));
}

TEST_F(DocPage, SupplierBlockLowerThanTheNoteBlockDecidesTheTableTop) {
    doc->Label12->setText("Местоиздаване\nPlace of publishment\n\n\n");
    ASSERT_GT(bottomOf(doc->Panel4), bottomOf(doc->Panel2));
    doc->ResizedExecute();
    EXPECT_EQ(doc->StringGrid2->y(), bottomOf(doc->Panel4) + 5);
}

TEST_F(DocPage, NewMarksTheAmountsOnceAndAlignsThem) {
    TDoc& d = *doc;
    auto check = [&d] {
        for (PageLabel* leva : {d.Label5, d.Label7, d.Label3})
            EXPECT_EQ(leva->text(), "0 BGL");
        for (PageLabel* foreign : {d.Label59, d.Label60, d.Label61})
            EXPECT_EQ(foreign->text(), "0 EUR");
        EXPECT_EQ(d.Label5->x(), d.Label6->x() + d.Label6->width() + 35);
        const int right = d.Label5->x() + d.Label5->width();
        for (PageLabel* amount : {d.Label7, d.Label3, d.Label59, d.Label60, d.Label61})
            EXPECT_EQ(amount->x() + amount->width(), right) << amount->text().toStdString();
        EXPECT_EQ(d.Label2->x(), d.Label6->x());
        EXPECT_EQ(d.Label4->x(), d.Label6->x());
    };
    check();
    d.NewExecute();
    check();

    // Wider amounts still end at one edge; the marks are not added again.
    run->document().setText(DocumentField::NetHome, "1234567.89 BGL");
    run->document().setText(DocumentField::PayableForeign, "5.00");
    d.NewExecute();
    EXPECT_EQ(d.Label61->text(), "5.00 EUR");
    const int right = d.Label5->x() + d.Label5->width();
    EXPECT_EQ(d.Label61->x() + d.Label61->width(), right);
    EXPECT_EQ(d.Label3->x() + d.Label3->width(), right);
    EXPECT_GE(d.Panel6->width(), right);
}

TEST_F(DocPage, NewCentresTheMarkAndTheNumberLineUnderTheTitle) {
    TDoc& d = *doc;
    run->document().setText(DocumentField::Title, "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    d.Label1->move(100, 16);
    run->document().setText(DocumentField::NumberLine, "№ 0000000042 / Дата(Date): 14.03.2007");
    d.NewExecute();
    for (PageLabel* l : {d.Label8, d.Label15})
        EXPECT_EQ(l->x(), 100 + (d.Label1->width() - l->width()) / 2);
    EXPECT_EQ(d.Label1->x(), 100);
}

TEST_F(DocPage, OnlyTheNameAndAddressLinesShowTheAmpersand) {
    TDoc& d = *doc;
    for (PageLabel* literal :
         {d.Label33, d.Label23, d.Label29, d.Label26, d.Label46, d.Label63, d.Label47, d.Label54}) {
        literal->setText("Р&Д && син");
        EXPECT_EQ(literal->shownText(), "Р&Д && син");
    }
    for (PageLabel* marked : {d.Label30, d.Label67, d.Label49, d.Label38, d.Label35, d.Label1}) {
        marked->setText("Р&Д && син&");
        EXPECT_EQ(marked->shownText(), "РД & син");
    }
    // The hidden mark takes no room.
    run->document().setText(DocumentField::CustomerPerson, "A&B");
    run->document().setText(DocumentField::CustomerName, "AB");
    run->announceDocument();
    EXPECT_EQ(d.Label30->width(), d.Label33->width());
}

TEST_F(DocPage, TheLineTableListsShowOnThePageAtEveryChange) {
    QComboBox* type = form1->ComboBox2;
    type->clearEditText();
    typeText(type->lineEdit(), "ФА");
    EXPECT_EQ(doc->Label1->text(), "ФА");
    typeText(type->lineEdit(), "К");
    EXPECT_EQ(doc->Label1->text(), "ФАК");

    form1->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(doc->Label21->text(), "Кредитно известие / Credit note");
    form1->ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(doc->Label21->text(), "");
    form1->ComboBox4->setCurrentIndex(2);
    EXPECT_EQ(doc->Label19->text(), "чл. 113, ал. 9");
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
    TForm1 form1(start.path(), run.table(), run.settings());
    Program::followLists(form1, run);
    TDoc doc(run);
    doc.build();
    // The lists took the file's lines...
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox2")->currentText(),
              "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox1")->currentText(),
              "Дебитно известие / Debit note");
    EXPECT_EQ(form1.findChild<QComboBox*>("ComboBox4")->currentText(), "чл. 22, ал. 2");
    // ...and the page did not hear of it.
    EXPECT_EQ(doc.Label1->text(), "ФАКТУРА / INVOICE");
    EXPECT_EQ(doc.Label21->text(), "");
    EXPECT_EQ(doc.Label19->text(), QString(76, u'.'));
}

TEST_F(DocPage, ArticleTableNeverSelectsOrEdits) {
    PageGrid* grid = doc->StringGrid2;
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
    PageGrid* grid = doc->StringGrid1;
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    d.logo = png;
    run->announceDocument();
    EXPECT_EQ(doc->Label46->shownText(), "Квилмар & Син ООД");
    EXPECT_EQ(doc->NO->text(), "0000000042");
    EXPECT_EQ(doc->Image2->picture().convertToFormat(QImage::Format_RGB32), logo);

    d.logo.clear();
    run->announceDocument();
    EXPECT_TRUE(doc->Image2->picture().isNull());
}

TEST_F(DocPage, TypedNoteCellsBelongToTheDocument) {
    doc->StringGrid1->setCell(1, 3, "411");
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    run->setLogo(png);
    EXPECT_EQ(doc->Image2->picture().convertToFormat(QImage::Format_RGB32), logo);

    // 40 × 20 drawn into 233 × 97 with its proportions kept: 194 × 97, from x = 19.
    const QImage page = doc->Panel1->grab(doc->Image2->geometry()).toImage();
    const QPoint corner(19 + 8, 8);
    const QPoint middle(233 / 2, 97 / 2);
    EXPECT_EQ(QColor(page.pixel(corner)).name(), QColor(Qt::white).name());
    EXPECT_EQ(QColor(page.pixel(middle)).name(), QColor(Qt::blue).name());
}

TEST_F(DocPage, ButtonsAndClosingReachThePrintDialog) {
    QSignalSpy print(doc.get(), &TDoc::printClicked);
    QSignalSpy closed(doc.get(), &TDoc::pageClosed);
    QTest::mouseClick(doc->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(print.count(), 1);
    EXPECT_TRUE(doc->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(doc->isVisible());
}

}  // namespace
