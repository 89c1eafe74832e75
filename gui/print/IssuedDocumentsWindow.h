#pragma once

#include "core/record/IssuedDocument.h"

#include <QByteArray>
#include <QDate>
#include <QWidget>
#include <functional>

class Dialogs;
class IssuedDocumentList;
class IssuedDocumentViewer;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class Shell;

// "Издадени документи": the record of issued documents as a list, newest first, with a search
// line that narrows it at every keystroke and filters by own firm and by month. A document
// opens (double click, Enter or "Отвори") on a read-only page as it was printed. Its controls
// keep their object names ("Search", "Grid", "Pay", ...), by which tests find them.
class IssuedDocumentsWindow : public QWidget {
    Q_OBJECT

public:
    // The structured exports the window offers, made by the program's export code.
    struct Exports {
        // The e-invoice of an issued document; throws AppError when it cannot be one.
        std::function<QByteArray(const IssuedDocument&)> eInvoice;
        // Its Peppol BIS Billing 3.0 form; throws AppError naming what it lacks.
        std::function<QByteArray(const IssuedDocument&)> peppolInvoice;
        // The sales ledger of a month of the start folder's record.
        std::function<QByteArray(int year, int month)> ledger;
    };

    // The window and the documents it opens ask through `dialogs` and reach the desktop (the
    // mail program, a folder) through `shell`.
    IssuedDocumentsWindow(const QString& registerFolder, const QString& imageFolder,
                          Dialogs& dialogs, Shell& shell, Exports exports = {},
                          QWidget* parent = nullptr);
    ~IssuedDocumentsWindow() override;

    // Reads the record again and shows the window. Throws AppError when it cannot be read.
    void showList();
    // Opens the document of a row of the list.
    void openRow(int row);
    // "Е-фактура (XML)": the chosen document's e-invoice, saved where the person chooses.
    void saveEInvoice(int row);
    // "Peppol (XML)": the chosen document as a Peppol invoice, saved where the person chooses.
    void savePeppolInvoice(int row);
    // "Дневник за месеца": the chosen month's sales ledger, saved where the person chooses.
    void saveLedger();
    // "Плащане…": records a payment of the chosen invoice, asked through the dialogs.
    void payRow(int row);
    // "Изпрати по имейл": a new message in the desktop's mail program with the stored PDF
    // (and the e-invoice, when the document can be one) attached; where there is no mail
    // program, offers the folder holding the PDF.
    void mailRow(int row);
    // "По клиенти": what each customer owes, of which overdue, and its oldest unpaid invoice.
    void showSummary();
    // The day what is owed is weighed against; today unless a test sets another.
    void setToday(const QDate& today) { today_ = today; }

    IssuedDocumentList& list() const { return *list_; }
    IssuedDocumentViewer& viewer() const { return *viewer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Saves `make`'s XML of the chosen row's document under a name the person chooses.
    void saveXml(int row, const std::function<QByteArray(const IssuedDocument&)>& make,
                 const QString& title, const QString& fileName);
    void createFilters();
    void createGrid();
    void createButtons();
    void createLabels();
    void layOut();
    void connectFilters();
    void connectButtons();
    void fillFilters();
    void showCount();
    void showChain();
    // Reads the list again after a payment, keeping the chosen document chosen.
    void reloadKeepingChoice();

    QString registerFolder_;
    QString imageFolder_;
    Dialogs& dialogs_;
    Shell& shell_;
    QDate today_;
    Exports exports_;
    IssuedDocumentList* list_;
    IssuedDocumentViewer* viewer_;

    // Above the list: the search line and the filters by own firm, month and what is owed.
    QLineEdit* searchLine_{};
    QComboBox* firmFilter_{};
    QComboBox* monthFilter_{};
    QComboBox* owingFilter_{};
    QTableView* documentGrid_{};
    QToolButton* openButton_{};
    QToolButton* eInvoiceButton_{};
    QToolButton* peppolButton_{};
    QToolButton* ledgerButton_{};
    QToolButton* payButton_{};
    QToolButton* mailButton_{};
    QToolButton* summaryButton_{};
    QLabel* countLabel_{};
    // Shown when the record's chain is broken: which document another tool changed.
    QLabel* chainWarning_{};
};
