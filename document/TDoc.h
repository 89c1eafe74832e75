#pragma once

#include "document/DocumentField.h"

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

// The document page: one A4 sheet, Panel1, that shows the run's document as it will be
// printed, with the "Отпечатай" and "Нова фактура" buttons beside it. The page renders the
// document whenever it changes; a click on a field edits the document's field.
class TDoc : public QWidget {
    Q_OBJECT

public:
    explicit TDoc(InvoiceRun& run, QWidget* parent = nullptr);

    InvoiceRun& run() const { return run_; }

    // The label that shows a field of the document.
    PageLabel* fieldLabel(DocumentField field) const { return fieldLabels_[int(field)]; }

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
    QToolButton* SpeedButton1;  // "Отпечатай"
    QToolButton* SpeedButton3;  // "Нова фактура"
    PageLabel* NO;              // hidden: the document number as text

    // The white A4 sheet that is printed.
    QWidget* Panel1;

    // Header: title, print mark, number and date line, logo.
    PageLabel *Label1, *Label8, *Label15;
    PagePicture* Image2;

    // Customer block: captions, then name, address and person lines (Bulgarian, English), VAT
    // and identification numbers.
    ContentPanel* Panel3;
    PageLabel *Label24, *Label28, *Label31, *Label25, *Label66;
    PageLabel *Label33, *Label23, *Label29, *Label26, *Label30, *Label67, *Label34, *Label65;

    // Supplier block: captions, the own firm's lines, the place of issue.
    ContentPanel* Panel4;
    PageLabel *Label45, *Label48, *Label50, *Label64, *Label69, *Label12;
    PageLabel *Label46, *Label63, *Label47, *Label54, *Label49, *Label68, *Label11, *Label10;
    PageLabel *Label16, *Label70;

    // Note block: the note kind and the reference to the corrected invoice.
    ContentPanel* Panel2;
    PageLabel *Label21, *Label22;

    // The article table and the rule under it.
    PageGrid* StringGrid2;
    PageRule* Bevel1;

    // Lower block: words, VAT ground, new-vehicle circumstances, dates, payment and bank rows,
    // the note table and the totals.
    ContentPanel* Memo4;
    PageLabel *Label36, *Label18, *Label19, *Label20, *Label55, *Label56;
    PageLabel *Label58, *Label57, *Label27, *Label40;
    PageLabel *Label44, *Label37, *Label43, *Label38, *Label42, *Label39, *Label41, *Label53;
    PageRule *Bevel2, *Bevel6;
    PageGrid* StringGrid1;

    // Totals block: tax basis, VAT, amount payable, each in leva and in the foreign currency.
    ContentPanel* Panel6;
    PageLabel *Label6, *Label5, *Label59, *Label2, *Label7, *Label60, *Label4, *Label3, *Label61;
    PageRule* Bevel4;

    PageRule* Bevel3;

    // Signature block: recipient and issuer lines, signature lines and their captions.
    ContentPanel* Panel5;
    PageLabel *Label32, *Label35, *Label71, *Label14, *Label62;
    PageLabel *Label51, *Label52, *Label72, *Label17, *Label13;

    // Footer, and the hidden picture that holds the captured page.
    PageLabel* Label9;
    PagePicture* Image1;

    // Handlers and actions.
    void FormCreate();
    void Panel3Resize();
    void Memo4Resize();
    void ResizedExecute();
    void NewExecute();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void Label33Click(DocumentField field);
    void Label18Click(DocumentField field);
    void Label34Click(DocumentField field);
    void Label15Click();
    void Label22Click();

signals:
    // "Отпечатай" was pressed: the print dialog shows itself.
    void printClicked();
    // The page was closed: the print dialog closes too.
    void pageClosed();
    // "Запиши PDF" on a read-only page.
    void savePdfClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    void renderArticles();
    void renderNotes();
    void makeRoomForAddedLines();
    QWidget* panelOf(const PageLabel* label) const;

    InvoiceRun& run_;
    std::array<PageLabel*, int(DocumentField::Count)> fieldLabels_{};
    int roomMade_ = 0;
    bool readOnly_ = false;
    QByteArray shownLogo_;  // how many of the document's added lines have their room
    QScrollArea* scroll_;
    QWidget* canvas_;
};
