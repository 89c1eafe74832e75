#pragma once

#include "exports/Backup.h"

#include <QDate>
#include <QString>
#include <memory>

class DocPrintablePage;
class DocumentTakeTarget;
class InvoiceRun;
class MainMenu;
class LineTableWindow;
class RegisterBrowser;
class DocumentPage;
class PrintDialog;
class IssuedDocumentsWindow;

// The running program: the state of the run and its screens, each created once, hidden, in a
// fixed order: Main, Form1, Form4, Doc, PrintDlgNik. The program wires the screens to the run's
// operations; no screen reaches another.
class Program {
public:
    // Printed pages are stored in `installDirectory`'s "DB" folder. `today` decides the
    // currency of a start folder without settings.
    Program(const QString& startDirectory, const QString& installDirectory,
            const QDate& today = QDate::currentDate());
    explicit Program(const QString& startDirectory);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const QString& startDirectory() const { return startDirectory_; }
    // Where the pictures of printed documents go; created when missing.
    QString imageFolder() const;

    InvoiceRun& run() const { return *run_; }
    MainMenu* Main() const { return main_.get(); }
    LineTableWindow* Form1() const { return form1_.get(); }
    RegisterBrowser* Form4() const { return form4_.get(); }
    DocumentPage* Doc() const { return doc_.get(); }
    PrintDialog* PrintDlgNik() const { return printDlgNik_.get(); }
    // Made when the menu first opens it: most runs never look at the record.
    IssuedDocumentsWindow* IssuedDocuments() const { return issuedDocuments_.get(); }

    // Lets every change of the line table screen's lists show in the run's document.
    static void followLists(LineTableWindow& lineTableScreen, InvoiceRun& run);

    // The menu's operations.
    void compose();
    void printAndStore();
    // Shows the print dialog, or brings it to the front.
    void showPrintDialog();
    void showTable();
    bool saveSettings();
    void showIssuedDocuments();
    void backUp();
    void restore();
    void backUpOnClose();

private:
    BackupFolders backupFolders() const;

    QString startDirectory_;
    QString installDirectory_;
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<MainMenu> main_;
    std::unique_ptr<LineTableWindow> form1_;
    std::unique_ptr<DocumentTakeTarget> taker_;
    std::unique_ptr<RegisterBrowser> form4_;
    std::unique_ptr<DocumentPage> doc_;
    std::unique_ptr<DocPrintablePage> printablePage_;
    std::unique_ptr<PrintDialog> printDlgNik_;
    std::unique_ptr<IssuedDocumentsWindow> issuedDocuments_;
};
