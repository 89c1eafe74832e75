#pragma once

#include "core/exports/Backup.h"

#include <QDate>
#include <QString>
#include <memory>

class Dialogs;
class DocPrintablePage;
class DocumentTakeTarget;
class InvoiceRun;
class MainMenu;
class LineTableWindow;
class RegisterBrowser;
class DocumentPage;
class PrintDialog;
class Shell;
class IssuedDocumentsWindow;

// The running program: the state of the run and its screens, each created once, hidden, in a
// fixed order: the menu, the line table window, the register browser, the document page and
// the print dialog. The program wires the screens to the run's operations; no screen reaches
// another.
class Program {
public:
    // Printed pages are stored in `installDirectory`'s "DB" folder. The screens and the
    // operations ask and tell through `dialogs` and reach the desktop through `shell`. `today`
    // decides the currency of a start folder without settings.
    Program(const QString& startDirectory, const QString& installDirectory, Dialogs& dialogs,
            Shell& shell, const QDate& today = QDate::currentDate());
    Program(const QString& startDirectory, Dialogs& dialogs, Shell& shell);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const QString& startDirectory() const { return startDirectory_; }
    // Where the pictures of printed documents go; created when missing.
    QString imageFolder() const;

    InvoiceRun& run() const { return *run_; }
    MainMenu* menu() const { return menu_.get(); }
    LineTableWindow* lineTableWindow() const { return lineTableWindow_.get(); }
    RegisterBrowser* registerBrowser() const { return browser_.get(); }
    DocumentPage* documentPage() const { return page_.get(); }
    PrintDialog* printDialog() const { return printDialog_.get(); }
    // Made when the menu first opens it: most runs never look at the record.
    IssuedDocumentsWindow* issuedDocumentsWindow() const { return issuedDocumentsWindow_.get(); }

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
    // Asks whether the automatic backups get a second place, and which.
    void chooseSecondPlace();

private:
    BackupFolders backupFolders() const;

    QString startDirectory_;
    QString installDirectory_;
    Dialogs& dialogs_;
    Shell& shell_;
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<LineTableWindow> lineTableWindow_;
    std::unique_ptr<DocumentTakeTarget> takeTarget_;
    std::unique_ptr<RegisterBrowser> browser_;
    std::unique_ptr<DocumentPage> page_;
    std::unique_ptr<DocPrintablePage> printablePage_;
    std::unique_ptr<PrintDialog> printDialog_;
    std::unique_ptr<IssuedDocumentsWindow> issuedDocumentsWindow_;
};
