// The page as designed: every label at its place, with its text, font and background.
#include "PageFixture.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/document/PageRule.h"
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

// The shaded background of the fields that composition fills; only labels marked Back::Silver are
// checked for it.
const QColor kSilver(192, 192, 192);
// Placeholder texts of 40 and 76 dots that blank fields show before any composition.
const QString k40Dots(40, u'.');
const QString k76Dots(76, u'.');

// Sheet: the label paints no background of its own; Silver: it fills its background with kSilver.
enum class Back { Sheet, Silver };

// One row of the expected design, for the label found by its object name.
struct Design {
    const char* name;
    // Object name of the label's direct parent widget.
    const char* parent;
    QPoint place;  // (-1, -1): placed by the layout action, not at a fixed point
    QString text;
    QString family;
    // Font size in pixels, not points.
    int pixels;
    bool bold;
    Back back;
};

// Checks the page as built, before any composition: each label's parent, place, placeholder text,
// font, black text and background.
TEST_F(DocPage, EveryLabelHasItsDesignPlaceTextAndFont) {
    DocumentPage& d = *doc;
    const QString arial = "Arial", times = "Times New Roman";
    const QString twoLineSignature = "/име, фамилия и подпис/\n   /name and signature/";
    // Marks labels whose position a layout step sets; the loop checks everything about them but
    // their place.
    const QPoint laidOut(-1, -1);
    // The customer (Panel3) and supplier (Panel4) blocks share one grid: captions at x 0 with tops
    // 0, 32, 64, 104 and 136, values at x 88 in pairs 16 apart; only the supplier block has the
    // place-of-issue row at 168. The customer's silver VAT and ID boxes start empty.
    const Design design[] = {
        {"Label1", "Panel1", {305, 16}, "ФАКТУРА / INVOICE", arial, 24, true, Back::Sheet},
        {"Label8", "Panel1", laidOut, "Оригинал / Original", arial, 21, true, Back::Sheet},
        {"Label15", "Panel1", laidOut, "№ 0000000001 / Дата(Date): дд.мм.гггг", arial, 16, false,
         Back::Silver},
        {"Label24", "Panel3", {0, 0}, "КЛИЕНТ\nCustomer", arial, 13, true, Back::Sheet},
        {"Label28", "Panel3", {0, 32}, "Адрес\nAddress", arial, 13, true, Back::Sheet},
        {"Label31", "Panel3", {0, 64}, "МОЛ\nResp.Person", arial, 13, true, Back::Sheet},
        {"Label25", "Panel3", {0, 104}, "ИН по ЗДДС \nVAT", arial, 13, true, Back::Sheet},
        {"Label66", "Panel3", {0, 136}, "ИН\nID", arial, 13, true, Back::Sheet},
        {"Label33", "Panel3", {88, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label23", "Panel3", {88, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label29", "Panel3", {88, 32}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label26", "Panel3", {88, 48}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label30", "Panel3", {88, 64}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label67", "Panel3", {88, 80}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label34", "Panel3", {96, 112}, "", arial, 13, false, Back::Silver},
        {"Label65", "Panel3", {96, 144}, "", arial, 13, false, Back::Silver},
        {"Label45", "Panel4", {0, 0}, "ДОСТАВЧИК\nSUPPLIER", arial, 13, true, Back::Sheet},
        {"Label48", "Panel4", {0, 32}, "Адрес\nAddress", arial, 13, true, Back::Sheet},
        {"Label50", "Panel4", {0, 64}, "МОЛ\nResp.Person", arial, 13, true, Back::Sheet},
        {"Label64", "Panel4", {0, 104}, "ИН по ЗДДС \nVAT", arial, 13, true, Back::Sheet},
        {"Label69", "Panel4", {0, 136}, "ИН\nID", arial, 13, true, Back::Sheet},
        {"Label12",
         "Panel4",
         {0, 168},
         "Местоиздаване\nPlace of publishment",
         arial,
         13,
         true,
         Back::Sheet},
        {"Label46", "Panel4", {88, 0}, "(Фирма)", arial, 13, false, Back::Sheet},
        {"Label63", "Panel4", {88, 16}, "(Фирма)", arial, 13, false, Back::Sheet},
        {"Label47", "Panel4", {88, 32}, "(Адреса)", arial, 13, false, Back::Sheet},
        {"Label54", "Panel4", {88, 48}, "(Адреса)", arial, 13, false, Back::Sheet},
        {"Label49", "Panel4", {88, 64}, "(МОЛ)", arial, 13, false, Back::Sheet},
        {"Label68", "Panel4", {88, 80}, "(МОЛ)", arial, 13, false, Back::Sheet},
        {"Label11", "Panel4", {104, 104}, "(Идент.Ном.)", arial, 13, true, Back::Sheet},
        {"Label10", "Panel4", {104, 144}, "(Идент.Ном.)", arial, 13, true, Back::Sheet},
        {"Label16", "Panel4", {144, 169}, QString(24, u'.'), arial, 13, false, Back::Sheet},
        {"Label70", "Panel4", {144, 185}, QString(24, u'.'), arial, 13, false, Back::Sheet},
        {"Label21", "Panel2", {0, 0}, "", times, 16, false, Back::Sheet},
        {"Label22",
         "Panel2",
         {0, 21},
         "от дата / from date: , към фактура № / to invoice No: ",
         arial,
         13,
         false,
         Back::Silver},
        {"Label36", "Memo4", {8, 0}, "Словом:\nin words:", arial, 13, false, Back::Sheet},
        {"Label18", "Memo4", {64, 0}, k76Dots, arial, 13, false, Back::Silver},
        {"Label19", "Memo4", {64, 48}, k76Dots, arial, 13, false, Back::Silver},
        {"Label20",
         "Memo4",
         {48, 64},
         "/основание за неначисляване на ДДС и при нулева ставка/\n"
         "/reason for defiency in account of VAT and at zero-rating/",
         arial,
         13,
         false,
         Back::Sheet},
        {"Label55", "Memo4", {64, 104}, k76Dots, arial, 13, false, Back::Silver},
        {"Label56",
         "Memo4",
         {24, 120},
         "/обстоятелства, които определят стоката като ново превозно средство/\n"
         "         /circumstances, that define the goods as new vehicle/",
         arial,
         11,
         false,
         Back::Sheet},
        {"Label58",
         "Memo4",
         {0, 160},
         "Дата на данъчното събитие / Date of tax event",
         arial,
         13,
         false,
         Back::Sheet},
        {"Label57", "Memo4", {288, 161}, "дд.мм.гггг", arial, 13, false, Back::Silver},
        {"Label27",
         "Memo4",
         {0, 184},
         "Дата на плащане / Date of payment",
         arial,
         13,
         false,
         Back::Sheet},
        {"Label40", "Memo4", {288, 185}, "дд.мм.гггг", arial, 13, false, Back::Silver},
        {"Label44", "Memo4", {8, 217}, "Плащане\nPayment", arial, 13, true, Back::Sheet},
        {"Label37", "Memo4", {80, 225}, k40Dots, arial, 13, false, Back::Silver},
        {"Label43", "Memo4", {8, 249}, "Банка\nBank", arial, 13, true, Back::Sheet},
        {"Label38", "Memo4", {80, 257}, k40Dots, arial, 13, false, Back::Silver},
        {"Label42", "Memo4", {8, 289}, "IBAN", arial, 13, true, Back::Sheet},
        {"Label39", "Memo4", {80, 289}, k40Dots, arial, 13, false, Back::Silver},
        {"Label41", "Memo4", {8, 313}, "SWIFT/BIC", arial, 13, true, Back::Sheet},
        {"Label53", "Memo4", {80, 313}, k40Dots, arial, 13, false, Back::Silver},
        {"Label6", "Panel6", {2, 0}, "Данъчна основа\nTax basis", arial, 13, true, Back::Sheet},
        {"Label5", "Panel6", laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {"Label59", "Panel6", laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {"Label2",
         "Panel6",
         {2, 40},
         "Данъчна ставка %\nразмер на данъка\nVAT \nTotal VAT",
         arial,
         13,
         true,
         Back::Sheet},
        {"Label7", "Panel6", laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {"Label60", "Panel6", laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {"Label4",
         "Panel6",
         {2, 112},
         "Сума за плащане\nTotal amount",
         arial,
         13,
         true,
         Back::Sheet},
        {"Label3", "Panel6", laidOut, "0 BGL", arial, 13, true, Back::Sheet},
        {"Label61", "Panel6", laidOut, "0 EUR", arial, 13, true, Back::Sheet},
        {"Label32", "Panel5", {0, 0}, "Получател\nRecipient", arial, 13, true, Back::Sheet},
        {"Label35", "Panel5", {80, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label71", "Panel5", {80, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label14", "Panel5", {80, 40}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label62", "Panel5", {80, 56}, twoLineSignature, arial, 13, false, Back::Sheet},
        {"Label51", "Panel5", {396, 0}, "Съставил\nIssuer", arial, 13, true, Back::Sheet},
        {"Label52", "Panel5", {473, 0}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label72", "Panel5", {473, 16}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label17", "Panel5", {469, 40}, k40Dots, arial, 13, false, Back::Sheet},
        {"Label13", "Panel5", {467, 56}, twoLineSignature, arial, 13, false, Back::Sheet},
        {"Label9",
         "Panel1",
         {72, 1144},
         "Printed from QUILLMAR 2007, " QM_MAKER_NAME ", " QM_MAKER_CONTACT,
         times,
         11,
         false,
         Back::Sheet},
    };
    // Pins the table at 72 rows, so a row added or lost by mistake fails here.
    ASSERT_EQ(std::size(design), 72u);
    for (const Design& e : design) {
        // Names the label in every failure below.
        SCOPED_TRACE(e.name);
        const PageLabel* label = child<PageLabel>(d, e.name);
        EXPECT_EQ(label->parentWidget()->objectName(), e.parent);
        if (e.place != laidOut) {
            EXPECT_EQ(label->pos(), e.place);
        }
        EXPECT_EQ(label->text(), e.text);
        EXPECT_EQ(label->font().family(), e.family);
        EXPECT_EQ(label->font().pixelSize(), e.pixels);
        EXPECT_EQ(label->font().bold(), e.bold);
        // Every label draws black text, whatever its background.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        const bool silver = e.back == Back::Silver;
        // A sheet label must leave autoFillBackground off so that its parent's background shows
        // through; a silver one needs it on for the kSilver fill to show.
        EXPECT_EQ(label->autoFillBackground(), silver);
        if (silver) {
            EXPECT_EQ(label->palette().color(QPalette::Window), kSilver);
        }
    }
    // The fixed boxes keep their size whatever they hold.
    for (PageLabel* fixed :
         {d.fieldLabel(DocumentField::CustomerVatNumber), d.fieldLabel(DocumentField::CustomerId),
          d.fieldLabel(DocumentField::SupplierVatNumber),
          d.fieldLabel(DocumentField::SupplierId)}) {
        // The VAT and ID boxes stay 113 × 16 before and after a 21-character text, so their
        // content does not resize them.
        EXPECT_EQ(fixed->size(), QSize(113, 16));
        fixed->setText("BG1234567890123456789");
        EXPECT_EQ(fixed->size(), QSize(113, 16));
    }
}

}  // namespace
