/*
 * Builds the widgets of the document page once. Two picture buttons and a hidden number label go
 * on the canvas, then the white sheet Panel1 and its blocks, each built by one helper that stores
 * every widget in a TDoc member. Positions and sizes are fixed pixels in each parent's
 * coordinates. Texts such as dots, "(Фирма)" or "дд.мм.гггг" are placeholders that later code
 * overwrites. buildLower creates Memo4 before buildTotals puts Panel6 into it, and the content
 * panels are fitted only after all their children exist.
 */
#include "document/DocPageLayout.h"

#include "document/ContentPanel.h"
#include "document/PageButtonPictures.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "document/PageRule.h"
#include "document/TDoc.h"
#include "platform/Fonts.h"

#include <QToolButton>

namespace {

const QColor kSilver(192, 192, 192);

// Dotted placeholder lines: dots(40) is forty dots.
QString dots(int count) {
    return QString(count, u'.');
}

// Sized in pixels, not points, like arialPx, so the fixed pixel positions on the sheet match the
// text.
QFont timesPx(int pixels) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    return font;
}

// A caption or a field of the page. Fields that are filled in carry the silver background that
// marks them on screen; a transparent field lets the sheet show through it.
enum class Look { Plain, Silver, Transparent };

// Only Silver sets a background; Plain and Transparent both leave it unset. Every label gets black
// text and tells its panel it was added.
PageLabel* label(QWidget* parent, int x, int y, const QString& text, const QFont& font,
                 Look look = Look::Plain) {
    auto* l = new PageLabel(parent, text);
    l->setFont(font);
    l->move(x, y);
    if (look == Look::Silver)
        setBackground(l, kSilver);
    setTextColour(l, Qt::black);
    ContentPanel::childChanged(l);
    return l;
}

PageLabel* fixedLabel(QWidget* parent, int x, int y, const QString& text, const QFont& font,
                      Look look) {
    PageLabel* l = label(parent, x, y, text, font, look);
    // The extent is 113 by 16 whatever the text, so the identification fields keep one size when
    // filled.
    l->setFixedExtent(113, 16);
    return l;
}

// The name and address lines show an "&" as it is written.
PageLabel* literal(PageLabel* l) {
    l->setShowAccelChar(false);
    return l;
}

// Not fitted here; build fits each panel once all its children exist.
ContentPanel* panel(QWidget* parent, int x, int y, const QFont& font) {
    auto* p = new ContentPanel(parent);
    p->move(x, y);
    p->setFont(font);
    return p;
}

PageRule* rule(QWidget* parent, const QRect& geometry) {
    auto* r = new PageRule(parent);
    r->setGeometry(geometry);
    return r;
}

QToolButton* pictureButton(QWidget* parent, const QRect& geometry, const QString& text,
                           const QPixmap& picture) {
    // Text goes under an icon shown at the picture's own size; autoRaise keeps the button flat
    // until the pointer is over it.
    auto* b = new QToolButton(parent);
    b->setGeometry(geometry);
    b->setText(text);
    b->setIcon(picture);
    b->setIconSize(picture.size());
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFont(arialPx(11));
    setTextColour(b, Qt::black);
    return b;
}

void buildHeader(TDoc& d) {
    // ComposeDocument later centres Label1 after setting its text and overwrites Label15 with the
    // number and date.
    d.Label1 = label(d.Panel1, 305, 16, QStringLiteral("ФАКТУРА / INVOICE"), arialPx(24, true));
    d.Label8 = label(d.Panel1, 317, 48, QStringLiteral("Оригинал / Original"), arialPx(21, true));
    d.Label15 = label(d.Panel1, 304, 80, QStringLiteral("№ 0000000001 / Дата(Date): дд.мм.гггг"),
                      arialPx(16), Look::Silver);
    // Top right of the sheet; it is placed here with no picture.
    d.Image2 = new PagePicture(d.Panel1);
    d.Image2->setGeometry(600, 8, 233, 97);
}

void buildCustomer(TDoc& d) {
    d.Panel3 = panel(d.Panel1, 56, 112, arialPx(13));
    QWidget* p = d.Panel3;
    const QFont caption = arialPx(13, true);
    const QFont field = arialPx(13);
    // Captions sit at x 0 in 32 px steps, fields at x 88 in 16 px lines, so name and address take
    // two field lines each.
    d.Label24 = label(p, 0, 0, QStringLiteral("КЛИЕНТ\nCustomer"), caption);
    d.Label28 = label(p, 0, 32, QStringLiteral("Адрес\nAddress"), caption);
    d.Label31 = label(p, 0, 64, QStringLiteral("МОЛ\nResp.Person"), caption);
    d.Label25 = label(p, 0, 104, QStringLiteral("ИН по ЗДДС \nVAT"), caption);
    d.Label66 = label(p, 0, 136, QStringLiteral("ИН\nID"), caption);
    d.Label33 = literal(label(p, 88, 0, dots(40), field, Look::Transparent));
    d.Label23 = literal(label(p, 88, 16, dots(40), field, Look::Transparent));
    d.Label29 = literal(label(p, 88, 32, dots(40), field, Look::Transparent));
    d.Label26 = literal(label(p, 88, 48, dots(40), field, Look::Transparent));
    d.Label30 = label(p, 88, 64, dots(40), field, Look::Transparent);
    d.Label67 = label(p, 88, 80, dots(40), field, Look::Transparent);
    // These two start empty and have a fixed size, with the silver background.
    d.Label34 = fixedLabel(p, 96, 112, QString(), field, Look::Silver);
    d.Label65 = fixedLabel(p, 96, 144, QString(), field, Look::Silver);
}

void buildSupplier(TDoc& d) {
    d.Panel4 = panel(d.Panel1, 552, 112, arialPx(13));
    QWidget* p = d.Panel4;
    const QFont caption = arialPx(13, true);
    const QFont field = arialPx(13);
    d.Label45 = label(p, 0, 0, QStringLiteral("ДОСТАВЧИК\nSUPPLIER"), caption);
    d.Label48 = label(p, 0, 32, QStringLiteral("Адрес\nAddress"), caption);
    d.Label50 = label(p, 0, 64, QStringLiteral("МОЛ\nResp.Person"), caption);
    d.Label64 = label(p, 0, 104, QStringLiteral("ИН по ЗДДС BG\nVAT"), caption);
    d.Label69 = label(p, 0, 136, QStringLiteral("ИН\nID"), caption);
    // Only the supplier side has the place of issue row, with two field lines.
    d.Label12 = label(p, 0, 168, QStringLiteral("Местоиздаване\nPlace of publishment"), caption);
    d.Label46 = literal(label(p, 88, 0, QStringLiteral("(Фирма)"), field, Look::Transparent));
    d.Label63 = literal(label(p, 88, 16, QStringLiteral("(Фирма)"), field, Look::Transparent));
    d.Label47 = literal(label(p, 88, 32, QStringLiteral("(Адреса)"), field, Look::Transparent));
    d.Label54 = literal(label(p, 88, 48, QStringLiteral("(Адреса)"), field, Look::Transparent));
    d.Label49 = label(p, 88, 64, QStringLiteral("(МОЛ)"), field, Look::Transparent);
    d.Label68 = label(p, 88, 80, QStringLiteral("(МОЛ)"), field, Look::Transparent);
    // The supplier's identification fields use the bold caption font.
    d.Label11 = fixedLabel(p, 104, 104, QStringLiteral("(Идент.Ном.)"), caption, Look::Transparent);
    d.Label10 = fixedLabel(p, 104, 144, QStringLiteral("(Идент.Ном.)"), caption, Look::Transparent);
    d.Label16 = label(p, 144, 169, dots(24), field, Look::Transparent);
    d.Label70 = label(p, 144, 185, dots(24), field, Look::Transparent);
}

void buildNote(TDoc& d) {
    // Uses the sheet's own font. It stays hidden until noteBlock finds a non-empty note type.
    d.Panel2 = panel(d.Panel1, 56, 290, d.Panel1->font());
    d.Label21 = label(d.Panel2, 0, 0, QString(), d.Panel1->font());
    d.Label22 = label(d.Panel2, 0, 21,
                      QStringLiteral("от дата / from date: , към фактура № / to invoice No: "),
                      arialPx(13), Look::Silver);
    d.Panel2->hide();
}

void buildArticles(TDoc& d) {
    // Only 41 px high here; copyArticles sets the row count and fits the height.
    d.StringGrid2 = new PageGrid(d.Panel1, {51, 271, 53, 53, 91, 90, 89, 90}, 18, 2);
    d.StringGrid2->setFont(arialPx(13));
    d.StringGrid2->setGeometry(32, 328, 800, 41);
    // ComposeDocument copies this rule's width to Bevel3.
    d.Bevel1 = rule(d.Panel1, {48, 376, 777, 2});
}

void buildTotals(TDoc& d) {
    // Placed inside Memo4 at x 504, so it can only be built once buildLower has created Memo4.
    d.Panel6 = panel(d.Memo4, 504, 0, arialPx(13, true));
    QWidget* p = d.Panel6;
    const QFont f = arialPx(13, true);
    const QString zero = QStringLiteral("0");
    d.Label6 = label(p, 2, 0, QStringLiteral("Данъчна основа\nTax basis"), f);
    // Values sit at x 186: lev value on top and foreign value 16 px below. amountInWords skips a
    // total that starts with '0', so the untouched "0" leaves the words line as it is.
    d.Label5 = label(p, 186, 0, zero, f);
    d.Label59 = label(p, 186, 16, zero, f);
    d.Label2 =
        label(p, 2, 40, QStringLiteral("Данъчна ставка %\nразмер на данъка\nVAT \nTotal VAT"), f);
    d.Label7 = label(p, 186, 48, zero, f);
    d.Label60 = label(p, 186, 80, zero, f);
    d.Bevel4 = rule(p, {0, 108, 241, 2});
    d.Label4 = label(p, 2, 112, QStringLiteral("Сума за плащане\nTotal amount"), f);
    d.Label3 = label(p, 186, 112, zero, f);
    d.Label61 = label(p, 186, 128, zero, f);
}

void buildLower(TDoc& d) {
    d.Memo4 = panel(d.Panel1, 48, 384, arialPx(13));
    QWidget* p = d.Memo4;
    const QFont f = arialPx(13);
    const QFont bold = arialPx(13, true);
    d.Label36 = label(p, 8, 0, QStringLiteral("Словом:\nin words:"), f);
    // Label18 takes the two lines of the amount in words.
    d.Label18 = label(p, 64, 0, dots(76), f, Look::Silver);
    d.Bevel2 = rule(p, {16, 36, 401, 2});
    d.Label19 = label(p, 64, 48, dots(76), f, Look::Silver);
    d.Label20 = label(p, 48, 64,
                      QStringLiteral("/основание за неначисляване на ДДС и при нулева ставка/\n"
                                     "/reason for defiency in account of VAT and at zero-rating/"),
                      f);
    d.Label55 = label(p, 64, 104, dots(76), f, Look::Silver);
    d.Label56 = label(
        p, 24, 120,
        QStringLiteral("/обстоятелства, които определят стоката като ново превозно средство/\n"
                       "         /circumstances, that define the goods as new vehicle/"),
        arialPx(11));
    d.Label58 =
        label(p, 0, 160, QStringLiteral("Дата на данъчното събитие / Date of tax event"), f);
    d.Label57 = label(p, 288, 161, QStringLiteral("дд.мм.гггг"), f, Look::Silver);
    d.Label27 = label(p, 0, 184, QStringLiteral("Дата на плащане / Date of payment"), f);
    d.Label40 = label(p, 288, 185, QStringLiteral("дд.мм.гггг"), f, Look::Silver);
    d.Bevel6 = rule(p, {0, 212, 377, 2});
    d.Label44 = label(p, 8, 217, QStringLiteral("Плащане\nPayment"), bold);
    d.Label37 = label(p, 80, 225, dots(40), f, Look::Silver);
    d.Label43 = label(p, 8, 249, QStringLiteral("Банка\nBank"), bold);
    d.Label38 = label(p, 80, 257, dots(40), f, Look::Silver);
    d.Label42 = label(p, 8, 289, QStringLiteral("IBAN"), bold);
    d.Label39 = label(p, 80, 289, dots(40), f, Look::Silver);
    d.Label41 = label(p, 8, 313, QStringLiteral("SWIFT/BIC"), bold);
    d.Label53 = label(p, 80, 313, dots(40), f, Look::Silver);

    // The note grid: its two fixed rows get the Bulgarian and English captions from noteBlock. The
    // rows below take typing on the page, and the grid stays hidden until a note is chosen.
    d.StringGrid1 = new PageGrid(p, {26, 146, 90}, 20, 5);
    d.StringGrid1->setFont(f);
    d.StringGrid1->setFixedRows(2);
    d.StringGrid1->setTakesTyping(true);
    d.StringGrid1->setGeometry(480, 216, 270, 110);
    d.StringGrid1->hide();

    buildTotals(d);
    // Fitted after Panel6 and the note grid are added; build fits it again with the other panels.
    d.Memo4->fit();
}

void buildSignatures(TDoc& d) {
    d.Bevel3 = rule(d.Panel1, {56, 720, 737, 1});
    d.Panel5 = panel(d.Panel1, 80, 730, arialPx(13));
    QWidget* p = d.Panel5;
    const QFont f = arialPx(13);
    const QFont bold = arialPx(13, true);
    // Shared by the recipient and issuer columns.
    const QString nameAndSignature =
        QStringLiteral("/име, фамилия и подпис/\n   /name and signature/");
    d.Label32 = label(p, 0, 0, QStringLiteral("Получател\nRecipient"), bold);
    d.Label35 = label(p, 80, 0, dots(40), f);
    d.Label71 = label(p, 80, 16, dots(40), f);
    d.Label14 = label(p, 80, 40, dots(40), f);
    d.Label62 = label(p, 80, 56, nameAndSignature, f);
    d.Label51 = label(p, 396, 0, QStringLiteral("Съставил\nIssuer"), bold);
    d.Label52 = label(p, 473, 0, dots(40), f);
    d.Label72 = label(p, 473, 16, dots(40), f);
    d.Label17 = label(p, 469, 40, dots(40), f);
    d.Label13 = label(p, 467, 56, nameAndSignature, f);
}

void buildFooter(TDoc& d) {
    // Near the foot of the sheet, in 11 px Times; the maker's name and contact come from
    // build-time macros.
    d.Label9 =
        label(d.Panel1, 72, 1144,
              QStringLiteral("Printed from QUILLMAR 2007, ") + QStringLiteral(QM_MAKER_NAME) +
                  QStringLiteral(", ") + QStringLiteral(QM_MAKER_CONTACT),
              timesPx(11));
    // Lower right corner; it starts hidden.
    d.Image1 = new PagePicture(d.Panel1);
    d.Image1->setGeometry(792, 1128, 42, 35);
    d.Image1->hide();
}

}  // namespace

void DocPageLayout::build(TDoc& d, QWidget* canvas) {
    // On the canvas beside the sheet, not inside Panel1, so they are not part of the page's
    // contents.
    d.SpeedButton1 = pictureButton(canvas, {872, 13, 128, 76}, QStringLiteral("Отпечатай"),
                                   PageButtonPictures::print());
    d.SpeedButton3 = pictureButton(canvas, {872, 96, 128, 76}, QStringLiteral("Нова фактура"),
                                   PageButtonPictures::newInvoice());
    // Holds the document number; ComposeDocument writes it and reads it for the number line.
    d.NO = new PageLabel(canvas, QStringLiteral("0"));
    d.NO->move(888, 320);
    d.NO->hide();

    d.Panel1 = new QWidget(canvas);
    d.Panel1->setObjectName(QStringLiteral("Panel1"));
    d.Panel1->setGeometry(8, 8, kSheetWidth, kSheetHeight);
    d.Panel1->setFont(timesPx(16));
    setBackground(d.Panel1, Qt::white);

    buildHeader(d);
    buildCustomer(d);
    buildSupplier(d);
    buildNote(d);
    buildArticles(d);
    buildLower(d);
    buildSignatures(d);
    buildFooter(d);
    // Panel6 is fitted before Memo4, its parent, and the note panel after it was hidden in
    // buildNote.
    for (ContentPanel* p : {d.Panel3, d.Panel4, d.Panel2, d.Panel6, d.Memo4, d.Panel5})
        p->fit();
}
