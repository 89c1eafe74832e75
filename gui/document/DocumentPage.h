#pragma once

#include "core/document/DocumentField.h"

#include <QWidget>
#include <array>

class ContentPanel;
class LineTable;
class PageGrid;
class PageLabel;
class PagePicture;
class PageRule;
class QScrollArea;
class QToolButton;
class InvoiceRun;

// The document page: one A4 sheet, `sheet`, that shows the run's document as it will be
// printed, with the "Отпечатай" and "Нова фактура" buttons beside it. The page renders the
// document whenever it changes; a click on a field edits the document's field.
class DocumentPage : public QWidget {
    Q_OBJECT

public:
    explicit DocumentPage(InvoiceRun& run, QWidget* parent = nullptr);

    InvoiceRun& run() const { return run_; }

    // The label that shows a field of the document.
    PageLabel* fieldLabel(DocumentField field) const { return fieldLabels_[int(field)]; }

    // Makes the page's controls, once; showing the page makes them too. Until then the members
    // below are null.
    void build();
    bool isBuilt() const { return built_; }
    // Opens maximized the first time it is shown.
    void setVisible(bool visible) override;

    // Shows the document: every field, the logo, the article and note tables, and the room
    // made under fields that took a second line.
    void render();
    // After a composition: renders the document, lays the page out and shows it.
    void showComposed();

    // Makes the page show an issued document that nothing may change: no field takes a click,
    // the note table takes no typing, the amounts keep the marks they were printed with, and
    // the buttons beside the sheet become "Отпечатай копие" and "Запиши PDF".
    void setReadOnly();
    bool isReadOnly() const { return readOnly_; }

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

    // Handlers and actions.
    void firstLayOut();
    void customerBlockResized();
    void lowerBlockResized();
    void arrange();
    void renderAndLayOut();
    void startNewInvoice();
    void editCustomerLine(DocumentField field);
    void editLowerBlockLine(DocumentField field);
    void editPlainField(DocumentField field);
    void editNumberLine();
    void editNoteReference();

signals:
    // "Отпечатай" was pressed: the print dialog shows itself.
    void printClicked();
    // The page was closed: the print dialog closes too.
    void pageClosed();
    // "Запиши PDF" on a read-only page.
    void savePdfClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    void renderArticles();
    void renderNotes();
    void makeRoomForAddedLines();
    QWidget* panelOf(const PageLabel* label) const;

    InvoiceRun& run_;
    std::array<PageLabel*, int(DocumentField::Count)> fieldLabels_{};
    bool built_ = false;
    int roomMade_ = 0;  // how many of the document's added lines have their room
    bool readOnly_ = false;
    bool openedBefore_ = false;  // maximized at the first opening only
    QByteArray shownLogo_;       // the logo the page shows, drawn again only when it changes
    QScrollArea* scroll_{};
    QWidget* canvas_{};
    QWidget* buttonColumn_{};
};
