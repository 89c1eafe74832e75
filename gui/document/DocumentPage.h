#pragma once

#include "core/document/DocumentField.h"
#include "gui/document/PageControls.h"

#include <QWidget>
#include <array>

class Dialogs;
class InvoiceRun;
class LineTable;
class QImage;
class QScrollArea;
class Shell;

// The document page: one A4 sheet, `sheet`, that shows the run's document as it will be
// printed, with the "Отпечатай" and "Нова фактура" buttons beside it. The page renders the
// document whenever it changes; a click on a field edits the document's field.
class DocumentPage : public QWidget {
    Q_OBJECT

public:
    DocumentPage(InvoiceRun& run, Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);

    InvoiceRun& run() const { return run_; }

    // The label that shows a field of the document.
    PageLabel* fieldLabel(DocumentField field) const { return fieldLabels_[int(field)]; }

    // Makes the page's controls, once; showing the page makes them too. Until then the page
    // has none: fieldLabel() and sheet() give null.
    void build();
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

    // The white A4 sheet that is printed and captured; null until the page is built.
    QWidget* sheet() const { return controls_.sheet; }
    // Puts the captured page into the sheet's hidden picture, where printing keeps it.
    void keepCapture(const QImage& capture);
    // Builds the page and gives the article table the keyboard.
    void focusArticleGrid();
    // Renders the document and lays the page out: the print mark and the number line centred
    // under the title, the totals aligned at one right edge with their currencies.
    void renderAndLayOut();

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
    void firstLayOut();
    void customerBlockResized();
    void lowerBlockResized();
    void arrange();
    void startNewInvoice();
    void editCustomerLine(DocumentField field);
    void editLowerBlockLine(DocumentField field);
    void editPlainField(DocumentField field);
    void editNumberLine();
    void editNoteReference();
    void connectHandlers();
    void renderArticles();
    void renderNotes();
    void makeRoomForAddedLines();
    QWidget* panelOf(const PageLabel* label) const;

    InvoiceRun& run_;
    Dialogs& dialogs_;
    Shell& shell_;
    PageControls controls_;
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
