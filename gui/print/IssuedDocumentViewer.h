#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class Dialogs;
class DocPrintablePage;
class DocumentPaymentsWindow;
class InvoiceRun;
class QPrinter;
class DocumentPage;
class Shell;

// A document of the record shown again as it was printed: a read-only page over a run of its
// own whose document is the stored one, not one composed from today's registers. "Отпечатай
// копие" prints and stores a copy through the print step (the number is issued already, so the
// counter and the record stay as they are); "Запиши PDF" saves the stored PDF where the person
// chooses. An invoice's payments are listed beside its page, where a mistaken one is undone.
class IssuedDocumentViewer : public QObject {
    Q_OBJECT

public:
    // The record is read from `registerFolder`; the pictures are kept in `imageFolder`. The
    // viewer and what it opens ask through `dialogs` and reach the desktop through `shell`.
    IssuedDocumentViewer(const QString& registerFolder, const QString& imageFolder,
                         Dialogs& dialogs, Shell& shell, QObject* parent = nullptr);
    ~IssuedDocumentViewer() override;

    // Shows the document `id` of the record on a fresh page. Throws AppError when it cannot be
    // read.
    void open(qint64 id);

    // The day the payments are weighed against: today, unless the issued documents window hands
    // on its own.
    void setToday(const QDate& today) { today_ = today; }

    // The page shown last; nothing before the first open.
    DocumentPage* page() const { return page_.get(); }
    // The payments beside the page shown last; nothing when it is no invoice.
    DocumentPaymentsWindow* payments() const { return payments_; }
    // Reads the payments beside the page again, after one was recorded elsewhere.
    void refreshPayments();
    InvoiceRun* run() const { return run_.get(); }

    void printCopy();
    void savePdf();

signals:
    // A payment of the document shown was undone.
    void paymentsChanged();

private:
    void showPayments(qint64 id);
    void closePage();

    QString registerFolder_;
    QString imageFolder_;
    Dialogs& dialogs_;
    Shell& shell_;
    QString pdfFile_;  // a plain file name in the pictures folder, or empty
    QString number_;
    QDate today_;
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<DocumentPage> page_;
    std::unique_ptr<DocPrintablePage> printable_;
    std::unique_ptr<QPrinter> printer_;
    DocumentPaymentsWindow* payments_{};  // owned by the page
};
