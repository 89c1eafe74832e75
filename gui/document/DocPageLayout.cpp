/*
 * Builds the invoice page's widgets and stores each one in a PageControls. build() puts the two
 * picture buttons in the button column and a hidden number label on the canvas. It then creates a
 * white sheet and runs the block builders in page order, each placing labels, rules, grids and
 * pictures at fixed pixel positions on the sheet or inside a ContentPanel. Labels report
 * themselves to their panel as they are made, and build() ends by fitting every panel so that each
 * block's size matches its final children.
 */
#include "gui/document/DocPageLayout.h"

#include "core/document/Document.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/PageButtonPictures.h"
#include "gui/document/PageControls.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/document/PageRule.h"
#include "gui/platform/Fonts.h"

#include <QToolButton>

namespace {

// Fill colour for labels made with Look::Silver, a grey of 192 on each of red, green and blue.
const QColor kSilver(192, 192, 192);

// Placeholder of `count` full stops shown where a field is still blank; dots(40) gives forty
// periods.
QString dots(int count) {
    return QString(count, u'.');
}

// Sizes the font in pixels rather than points, so text keeps its pixel height on this fixed-pixel
// page whatever the screen's DPI.
QFont timesPx(int pixels) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    return font;
}

// A caption or a field of the page. Fields that are filled in carry the silver background that
// marks them on screen; a transparent field lets the sheet show through it.
enum class Look { Plain, Silver, Transparent };

// Places a new label at (x, y) of `parent` with black text. Only Look::Silver sets a background
// here; Plain and Transparent are treated alike by this function. childChanged() lets an enclosing
// ContentPanel refit at once, but it runs before any extent the caller sets afterwards.
PageLabel* label(QWidget* parent, const char* name, int x, int y, const QString& text,
                 const QFont& font, Look look = Look::Plain) {
    auto* l = new PageLabel(parent, text);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(x, y);
    if (look == Look::Silver)
        setBackground(l, kSilver);
    setTextColour(l, Qt::black);
    ContentPanel::childChanged(l);
    return l;
}

// A label with a fixed extent of 113 by 16 pixels. The extent is set after label() has already
// reported the child, so the panel takes in this size at its next fit, which build() performs at
// the end.
PageLabel* fixedLabel(QWidget* parent, const char* name, int x, int y, const QString& text,
                      const QFont& font, Look look) {
    PageLabel* l = label(parent, name, x, y, text, font, look);
    l->setFixedExtent(113, 16);
    return l;
}

// The name and address lines show an "&" as it is written.
PageLabel* literal(PageLabel* l) {
    l->setShowAccelChar(false);
    return l;
}

// A ContentPanel at (x, y) whose font is the block's default. It gets its size only from fit(),
// not from here.
ContentPanel* panel(QWidget* parent, const char* name, int x, int y, const QFont& font) {
    auto* p = new ContentPanel(parent);
    p->setObjectName(QLatin1String(name));
    p->move(x, y);
    p->setFont(font);
    return p;
}

// A PageRule placed by one rectangle. The rectangles passed in this file are wide and only 1 or 2
// pixels high, such as {48, 376, 777, 2}.
PageRule* rule(QWidget* parent, const char* name, const QRect& geometry) {
    auto* r = new PageRule(parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(geometry);
    return r;
}

// A flat tool button with its caption under the picture. The icon size is set to the picture's own
// size so that it is drawn at that size rather than at the style's default icon size.
QToolButton* pictureButton(QWidget* parent, const QRect& geometry, const QString& text,
                           const QPixmap& picture) {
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

// The title, the original mark and the number line sit near the top of the sheet, with the 233 by
// 97 logo picture placed to their right at x 600.
void buildHeader(PageControls& d) {
    d.titleLabel =
        label(d.sheet, "Label1", 305, 16, QStringLiteral("ФАКТУРА / INVOICE"), arialPx(24, true));
    d.printMarkLabel =
        label(d.sheet, "Label8", 317, 48, QStringLiteral("Оригинал / Original"), arialPx(21, true));
    // The number line starts out with the document's placeholder text and is silver, like the
    // other fields to be filled in.
    d.numberLineLabel =
        label(d.sheet, "Label15", 304, 80, Document::placeholder(DocumentField::NumberLine),
              arialPx(16), Look::Silver);
    d.logo = new PagePicture(d.sheet);
    d.logo->setObjectName(QStringLiteral("Image2"));
    d.logo->setGeometry(600, 8, 233, 97);
}

// Left block at (56, 112). Captions stand at x 0 with two lines each, Bulgarian over English, and
// fields stand at x 88 in 16-pixel rows, so one caption faces two field rows: the caption at y 0
// faces the name rows at 0 and 16.
void buildCustomer(PageControls& d) {
    d.customerBlock = panel(d.sheet, "Panel3", 56, 112, arialPx(13));
    QWidget* p = d.customerBlock;
    const QFont caption = arialPx(13, true);
    const QFont field = arialPx(13);
    d.customerCaption = label(p, "Label24", 0, 0, QStringLiteral("КЛИЕНТ\nCustomer"), caption);
    d.customerAddressCaption =
        label(p, "Label28", 0, 32, QStringLiteral("Адрес\nAddress"), caption);
    d.customerPersonCaption =
        label(p, "Label31", 0, 64, QStringLiteral("МОЛ\nResp.Person"), caption);
    d.customerVatNumberCaption =
        label(p, "Label25", 0, 104, QStringLiteral("ИН по ЗДДС \nVAT"), caption);
    d.customerIdCaption = label(p, "Label66", 0, 136, QStringLiteral("ИН\nID"), caption);
    d.customerNameLabel = literal(label(p, "Label33", 88, 0, dots(40), field, Look::Transparent));
    d.customerNameEnLabel =
        literal(label(p, "Label23", 88, 16, dots(40), field, Look::Transparent));
    d.customerAddressLabel =
        literal(label(p, "Label29", 88, 32, dots(40), field, Look::Transparent));
    d.customerAddressEnLabel =
        literal(label(p, "Label26", 88, 48, dots(40), field, Look::Transparent));
    d.customerPersonLabel = label(p, "Label30", 88, 64, dots(40), field, Look::Transparent);
    d.customerPersonEnLabel = label(p, "Label67", 88, 80, dots(40), field, Look::Transparent);
    // The two number fields are fixed-size silver boxes at x 96, each 8 pixels below the top of
    // its caption (104 and 136).
    d.customerVatNumberLabel = fixedLabel(p, "Label34", 96, 112, QString(), field, Look::Silver);
    d.customerIdLabel = fixedLabel(p, "Label65", 96, 144, QString(), field, Look::Silver);
}

// Right block at (552, 112), laid out like the customer block but with a place-of-issue row added
// at y 168. Its fields start out with bracketed field names instead of dots.
void buildSupplier(PageControls& d) {
    d.supplierBlock = panel(d.sheet, "Panel4", 552, 112, arialPx(13));
    QWidget* p = d.supplierBlock;
    const QFont caption = arialPx(13, true);
    const QFont field = arialPx(13);
    d.supplierCaption = label(p, "Label45", 0, 0, QStringLiteral("ДОСТАВЧИК\nSUPPLIER"), caption);
    d.supplierAddressCaption =
        label(p, "Label48", 0, 32, QStringLiteral("Адрес\nAddress"), caption);
    d.supplierPersonCaption =
        label(p, "Label50", 0, 64, QStringLiteral("МОЛ\nResp.Person"), caption);
    d.supplierVatNumberCaption =
        label(p, "Label64", 0, 104, QStringLiteral("ИН по ЗДДС \nVAT"), caption);
    d.supplierIdCaption = label(p, "Label69", 0, 136, QStringLiteral("ИН\nID"), caption);
    d.placeOfIssueCaption =
        label(p, "Label12", 0, 168, QStringLiteral("Местоиздаване\nPlace of publishment"), caption);
    d.supplierNameLabel =
        literal(label(p, "Label46", 88, 0, QStringLiteral("(Фирма)"), field, Look::Transparent));
    d.supplierNameLine2Label =
        literal(label(p, "Label63", 88, 16, QStringLiteral("(Фирма)"), field, Look::Transparent));
    d.supplierAddressLabel =
        literal(label(p, "Label47", 88, 32, QStringLiteral("(Адреса)"), field, Look::Transparent));
    d.supplierAddressLine2Label =
        literal(label(p, "Label54", 88, 48, QStringLiteral("(Адреса)"), field, Look::Transparent));
    d.supplierPersonLabel =
        label(p, "Label49", 88, 64, QStringLiteral("(МОЛ)"), field, Look::Transparent);
    d.supplierPersonEnLabel =
        label(p, "Label68", 88, 80, QStringLiteral("(МОЛ)"), field, Look::Transparent);
    // Unlike the customer's, the supplier's number fields use the bold caption font and no silver
    // background.
    d.supplierVatNumberLabel = fixedLabel(p, "Label11", 104, 104, QStringLiteral("(Идент.Ном.)"),
                                          caption, Look::Transparent);
    d.supplierIdLabel = fixedLabel(p, "Label10", 104, 144, QStringLiteral("(Идент.Ном.)"), caption,
                                   Look::Transparent);
    // These rows sit one pixel lower than the caption at y 168, and further right at x 144.
    d.placeOfIssueLabel = label(p, "Label16", 144, 169, dots(24), field, Look::Transparent);
    d.placeOfIssueEnLabel = label(p, "Label70", 144, 185, dots(24), field, Look::Transparent);
}

// Note block placed between the parties and the articles. It copies the sheet's font, so build()
// has to set that font before calling this. It starts hidden, and because its parent is the plain
// sheet, its refits reach no panel above it.
void buildNote(PageControls& d) {
    d.noteBlock = panel(d.sheet, "Panel2", 56, 290, d.sheet->font());
    d.noteKindLabel = label(d.noteBlock, "Label21", 0, 0, QString(), d.sheet->font());
    d.noteReferenceLabel =
        label(d.noteBlock, "Label22", 0, 21,
              QStringLiteral("от дата / from date: , към фактура № / to invoice No: "), arialPx(13),
              Look::Silver);
    d.noteBlock->hide();
}

// Article grid with eight column widths adding up to 788 pixels inside an 800-pixel-wide grid,
// with a rule at y 376 just below the grid's bottom edge at 369.
void buildArticles(PageControls& d) {
    d.articleGrid = new PageGrid(d.sheet, {51, 271, 53, 53, 91, 90, 89, 90}, 18, 2);
    d.articleGrid->setObjectName(QStringLiteral("StringGrid2"));
    d.articleGrid->setFont(arialPx(13));
    d.articleGrid->setGeometry(32, 328, 800, 41);
    d.ruleUnderArticles = rule(d.sheet, "Bevel1", {48, 376, 777, 2});
}

// Totals panel inside the lower block at x 504, which is 552 on the sheet, the same x as the
// supplier block. Captions stand at x 2, and amounts at x 186 in a home row and a foreign row 16
// pixels apart, each starting as "0".
void buildTotals(PageControls& d) {
    d.totalsBlock = panel(d.lowerBlock, "Panel6", 504, 0, arialPx(13, true));
    QWidget* p = d.totalsBlock;
    const QFont f = arialPx(13, true);
    const QString zero = QStringLiteral("0");
    d.netCaption = label(p, "Label6", 2, 0, QStringLiteral("Данъчна основа\nTax basis"), f);
    d.netHomeLabel = label(p, "Label5", 186, 0, zero, f);
    d.netForeignLabel = label(p, "Label59", 186, 16, zero, f);
    d.vatCaptionLabel =
        label(p, "Label2", 2, 40,
              QStringLiteral("Данъчна ставка %\nразмер на данъка\nVAT \nTotal VAT"), f);
    d.vatHomeLabel = label(p, "Label7", 186, 48, zero, f);
    d.vatForeignLabel = label(p, "Label60", 186, 80, zero, f);
    // Rule 4 pixels above the payable rows, which start at y 112.
    d.ruleAbovePayable = rule(p, "Bevel4", {0, 108, 241, 2});
    d.payableCaption =
        label(p, "Label4", 2, 112, QStringLiteral("Сума за плащане\nTotal amount"), f);
    d.payableHomeLabel = label(p, "Label3", 186, 112, zero, f);
    d.payableForeignLabel = label(p, "Label61", 186, 128, zero, f);
}

// Lower block at (48, 384), 6 pixels under the articles' rule, which ends at 378. It holds the
// amount in words, the VAT reasons, the dates, the payment details, the note grid and the totals.
void buildLower(PageControls& d) {
    d.lowerBlock = panel(d.sheet, "Memo4", 48, 384, arialPx(13));
    QWidget* p = d.lowerBlock;
    const QFont f = arialPx(13);
    const QFont bold = arialPx(13, true);
    d.wordsCaption = label(p, "Label36", 8, 0, QStringLiteral("Словом:\nin words:"), f);
    d.wordsLabel = label(p, "Label18", 64, 0, dots(76), f, Look::Silver);
    d.ruleUnderWords = rule(p, "Bevel2", {16, 36, 401, 2});
    d.groundLabel = label(p, "Label19", 64, 48, dots(76), f, Look::Silver);
    d.groundCaption =
        label(p, "Label20", 48, 64,
              QStringLiteral("/основание за неначисляване на ДДС и при нулева ставка/\n"
                             "/reason for defiency in account of VAT and at zero-rating/"),
              f);
    d.newVehicleLabel = label(p, "Label55", 64, 104, dots(76), f, Look::Silver);
    d.newVehicleCaption = label(
        p, "Label56", 24, 120,
        QStringLiteral("/обстоятелства, които определят стоката като ново превозно средство/\n"
                       "         /circumstances, that define the goods as new vehicle/"),
        arialPx(11));
    d.taxEventDateCaption = label(
        p, "Label58", 0, 160, QStringLiteral("Дата на данъчното събитие / Date of tax event"), f);
    d.taxEventDateLabel =
        label(p, "Label57", 288, 161, QStringLiteral("дд.мм.гггг"), f, Look::Silver);
    d.paymentDateCaption =
        label(p, "Label27", 0, 184, QStringLiteral("Дата на плащане / Date of payment"), f);
    d.paymentDateLabel =
        label(p, "Label40", 288, 185, QStringLiteral("дд.мм.гггг"), f, Look::Silver);
    d.ruleAbovePayment = rule(p, "Bevel6", {0, 212, 377, 2});
    d.paymentWayCaption = label(p, "Label44", 8, 217, QStringLiteral("Плащане\nPayment"), bold);
    d.paymentWayLabel = label(p, "Label37", 80, 225, dots(40), f, Look::Silver);
    d.bankCaption = label(p, "Label43", 8, 249, QStringLiteral("Банка\nBank"), bold);
    d.bankLabel = label(p, "Label38", 80, 257, dots(40), f, Look::Silver);
    d.ibanCaption = label(p, "Label42", 8, 289, QStringLiteral("IBAN"), bold);
    d.ibanLabel = label(p, "Label39", 80, 289, dots(40), f, Look::Silver);
    d.bicCaption = label(p, "Label41", 8, 313, QStringLiteral("SWIFT/BIC"), bold);
    d.bicLabel = label(p, "Label53", 80, 313, dots(40), f, Look::Silver);

    // The note grid starts hidden, and fit() skips hidden children, so the grid adds nothing to
    // the lower block's size until it is shown and childChanged() is called for it.
    d.noteGrid = new PageGrid(p, {26, 146, 90}, 20, 5);
    d.noteGrid->setObjectName(QStringLiteral("StringGrid1"));
    d.noteGrid->setFont(f);
    d.noteGrid->setFixedRows(2);
    d.noteGrid->setTakesTyping(true);
    d.noteGrid->setGeometry(480, 216, 270, 110);
    d.noteGrid->hide();

    // The totals panel's parent is lowerBlock, so it can only be built once lowerBlock exists. The
    // fit that follows counts the totals panel at the size it has reached so far.
    buildTotals(d);
    d.lowerBlock->fit();
}

// The signature rule belongs to the sheet, not to a panel, so it keeps its place when the
// signature block resizes. The block starts 10 pixels under the rule, with the recipient on the
// left and the issuer from x 396.
void buildSignatures(PageControls& d) {
    d.ruleAboveSignatures = rule(d.sheet, "Bevel3", {56, 720, 737, 1});
    d.signatureBlock = panel(d.sheet, "Panel5", 80, 730, arialPx(13));
    QWidget* p = d.signatureBlock;
    const QFont f = arialPx(13);
    const QFont bold = arialPx(13, true);
    const QString nameAndSignature =
        QStringLiteral("/име, фамилия и подпис/\n   /name and signature/");
    d.recipientCaption = label(p, "Label32", 0, 0, QStringLiteral("Получател\nRecipient"), bold);
    d.recipientLabel = label(p, "Label35", 80, 0, dots(40), f);
    d.recipientEnLabel = label(p, "Label71", 80, 16, dots(40), f);
    d.recipientSignatureLine = label(p, "Label14", 80, 40, dots(40), f);
    d.recipientSignatureCaption = label(p, "Label62", 80, 56, nameAndSignature, f);
    d.issuerCaption = label(p, "Label51", 396, 0, QStringLiteral("Съставил\nIssuer"), bold);
    d.issuerLabel = label(p, "Label52", 473, 0, dots(40), f);
    d.issuerEnLabel = label(p, "Label72", 473, 16, dots(40), f);
    d.issuerSignatureLine = label(p, "Label17", 469, 40, dots(40), f);
    d.issuerSignatureCaption = label(p, "Label13", 467, 56, nameAndSignature, f);
}

// Footer line at y 1144, whose text is built from compile-time macros, and a hidden 42 by 35
// picture at (792, 1128).
void buildFooter(PageControls& d) {
    d.footerLabel =
        label(d.sheet, "Label9", 72, 1144,
              QStringLiteral("Printed from QUILLMAR 2007, ") + QStringLiteral(QM_MAKER_NAME) +
                  QStringLiteral(", ") + QStringLiteral(QM_MAKER_CONTACT),
              timesPx(11));
    d.capture = new PagePicture(d.sheet);
    d.capture->setObjectName(QStringLiteral("Image1"));
    d.capture->setGeometry(792, 1128, 42, 35);
    d.capture->hide();
}

}  // namespace

// The two buttons go in buttonColumn, 83 pixels apart vertically. The hidden number label and the
// sheet go on the canvas.
void DocPageLayout::build(PageControls& d, QWidget* canvas, QWidget* buttonColumn) {
    d.printButton = pictureButton(buttonColumn, {8, 13, 128, 76}, QStringLiteral("Отпечатай"),
                                  PageButtonPictures::print());
    d.newInvoiceButton =
        pictureButton(buttonColumn, {8, 96, 128, 76}, QStringLiteral("Нова фактура"),
                      PageButtonPictures::newInvoice());
    d.printButton->setObjectName(QStringLiteral("SpeedButton1"));
    d.newInvoiceButton->setObjectName(QStringLiteral("SpeedButton3"));
    d.numberLabel = new PageLabel(canvas, QStringLiteral("0"));
    d.numberLabel->setObjectName(QStringLiteral("NO"));
    d.numberLabel->move(888, 320);
    d.numberLabel->hide();

    d.sheet = new QWidget(canvas);
    d.sheet->setObjectName(QStringLiteral("Panel1"));
    d.sheet->setGeometry(8, 8, kSheetWidth, kSheetHeight);
    // This font has to be in place before the builders run, because buildNote copies it for its
    // panel and labels.
    d.sheet->setFont(timesPx(16));
    setBackground(d.sheet, Qt::white);

    buildHeader(d);
    buildCustomer(d);
    buildSupplier(d);
    buildNote(d);
    buildArticles(d);
    buildLower(d);
    buildSignatures(d);
    buildFooter(d);
    // Fitting every panel last takes in sizes set after the labels were reported, such as
    // fixedLabel's extent. totalsBlock is fitted before lowerBlock, and any change in its size
    // also refits lowerBlock through childChanged().
    for (ContentPanel* p : {d.customerBlock, d.supplierBlock, d.noteBlock, d.totalsBlock,
                            d.lowerBlock, d.signatureBlock})
        p->fit();
}
