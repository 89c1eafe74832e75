#pragma once

#include <QString>
#include <memory>

class DocPrintablePage;
class DocumentTaker;
class InvoiceRun;
class TMain;
class TForm1;
class TForm4;
class TDoc;
class TPrintDlgNik;
class IssuedDocumentsWindow;

// The running program: the state of the run and its screens, each created once, hidden, in a
// fixed order: Main, Form1, Form4, Doc, PrintDlgNik. The program wires the screens to the run's
// operations; no screen reaches another.
class Program {
public:
    // Printed pages are stored in `installDirectory`'s "DB" folder.
    Program(const QString& startDirectory, const QString& installDirectory);
    explicit Program(const QString& startDirectory);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const QString& startDirectory() const { return startDirectory_; }
    // Where the pictures of printed documents go.
    QString imageFolder() const;

    InvoiceRun& run() const { return *run_; }
    TMain* Main() const { return main_.get(); }
    TForm1* Form1() const { return form1_.get(); }
    TForm4* Form4() const { return form4_.get(); }
    TDoc* Doc() const { return doc_.get(); }
    TPrintDlgNik* PrintDlgNik() const { return printDlgNik_.get(); }
    // Made when the menu first opens it: most runs never look at the record.
    IssuedDocumentsWindow* IssuedDocuments() const { return issuedDocuments_.get(); }

    // Lets every change of the line table screen's lists show in the run's document.
    static void followLists(TForm1& lineTableScreen, InvoiceRun& run);

    // The menu's operations.
    void compose();
    void printAndStore();
    void showTable();
    bool saveSettings();
    void showIssuedDocuments();

private:
    QString startDirectory_;
    QString installDirectory_;
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<TMain> main_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<DocumentTaker> taker_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TDoc> doc_;
    std::unique_ptr<DocPrintablePage> printablePage_;
    std::unique_ptr<TPrintDlgNik> printDlgNik_;
    std::unique_ptr<IssuedDocumentsWindow> issuedDocuments_;
};
