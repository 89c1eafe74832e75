#pragma once

class ContentPanel;
class PageGrid;
class PageLabel;
class PagePicture;
class PageRule;
class QToolButton;
class QWidget;

// The document page's controls: the buttons beside the sheet, the sheet and everything on it.
// DocPageLayout makes them and PageArrangement moves them; the page holds them and renders the
// document into them. The widgets belong to the page's window; this only points at them.
struct PageControls {
    // Beside the sheet.
    QToolButton* printButton{};       // "Отпечатай"
    QToolButton* newInvoiceButton{};  // "Нова фактура"
    PageLabel* numberLabel{};         // hidden: the document number as text

    // The white A4 sheet that is printed.
    QWidget* sheet{};

    // Header: title, print mark, number and date line, logo.
    PageLabel *titleLabel{}, *printMarkLabel{}, *numberLineLabel{};
    PagePicture* logo{};

    // Customer block: captions, then name, address and person lines (Bulgarian, English), VAT
    // and identification numbers.
    ContentPanel* customerBlock{};
    PageLabel *customerCaption{}, *customerAddressCaption{}, *customerPersonCaption{},
        *customerVatNumberCaption{}, *customerIdCaption{};
    PageLabel *customerNameLabel{}, *customerNameEnLabel{}, *customerAddressLabel{},
        *customerAddressEnLabel{}, *customerPersonLabel{}, *customerPersonEnLabel{},
        *customerVatNumberLabel{}, *customerIdLabel{};

    // Supplier block: captions, the own firm's lines, the place of issue.
    ContentPanel* supplierBlock{};
    PageLabel *supplierCaption{}, *supplierAddressCaption{}, *supplierPersonCaption{},
        *supplierVatNumberCaption{}, *supplierIdCaption{}, *placeOfIssueCaption{};
    PageLabel *supplierNameLabel{}, *supplierNameLine2Label{}, *supplierAddressLabel{},
        *supplierAddressLine2Label{}, *supplierPersonLabel{}, *supplierPersonEnLabel{},
        *supplierVatNumberLabel{}, *supplierIdLabel{};
    PageLabel *placeOfIssueLabel{}, *placeOfIssueEnLabel{};

    // Note block: the note kind and the reference to the corrected invoice.
    ContentPanel* noteBlock{};
    PageLabel *noteKindLabel{}, *noteReferenceLabel{};

    // The article table and the rule under it.
    PageGrid* articleGrid{};
    PageRule* ruleUnderArticles{};

    // Lower block: words, VAT ground, new-vehicle circumstances, dates, payment and bank rows,
    // the note table and the totals.
    ContentPanel* lowerBlock{};
    PageLabel *wordsCaption{}, *wordsLabel{}, *groundLabel{}, *groundCaption{}, *newVehicleLabel{},
        *newVehicleCaption{};
    PageLabel *taxEventDateCaption{}, *taxEventDateLabel{}, *paymentDateCaption{},
        *paymentDateLabel{};
    PageLabel *paymentWayCaption{}, *paymentWayLabel{}, *bankCaption{}, *bankLabel{},
        *ibanCaption{}, *ibanLabel{}, *bicCaption{}, *bicLabel{};
    PageRule *ruleUnderWords{}, *ruleAbovePayment{};
    PageGrid* noteGrid{};

    // Totals block: tax basis, VAT, amount payable, each in leva and in the foreign currency.
    ContentPanel* totalsBlock{};
    PageLabel *netCaption{}, *netHomeLabel{}, *netForeignLabel{}, *vatCaptionLabel{},
        *vatHomeLabel{}, *vatForeignLabel{}, *payableCaption{}, *payableHomeLabel{},
        *payableForeignLabel{};
    PageRule* ruleAbovePayable{};

    PageRule* ruleAboveSignatures{};

    // Signature block: recipient and issuer lines, signature lines and their captions.
    ContentPanel* signatureBlock{};
    PageLabel *recipientCaption{}, *recipientLabel{}, *recipientEnLabel{},
        *recipientSignatureLine{}, *recipientSignatureCaption{};
    PageLabel *issuerCaption{}, *issuerLabel{}, *issuerEnLabel{}, *issuerSignatureLine{},
        *issuerSignatureCaption{};

    // Footer, and the hidden picture that holds the captured page.
    PageLabel* footerLabel{};
    PagePicture* capture{};
};
