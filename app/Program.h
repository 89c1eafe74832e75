#pragma once

#include <QString>
#include <memory>

class NumberCommitter;
class PrintablePage;
class TMain;
class TForm1;
class TForm4;
class TDoc;
class TPrintDlgNik;

// The running program: its folders and its screens, each created once, hidden, in a fixed
// order, and reachable from every other screen through here.
class Program {
public:
    // Captures `startDirectory` and creates the screens: Main, Form1, Form4, Doc, PrintDlgNik.
    // Printed pages are stored in `installDirectory`'s "DB" folder.
    Program(const QString& startDirectory, const QString& installDirectory);
    explicit Program(const QString& startDirectory);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    static Program& instance();

    const QString& startDirectory() const { return startDirectory_; }
    // Where the pictures of printed documents go; created when missing.
    QString imageFolder() const;

    TMain* Main() const { return main_.get(); }
    TForm1* Form1() const { return form1_.get(); }
    TForm4* Form4() const { return form4_.get(); }
    TDoc* Doc() const { return doc_.get(); }
    TPrintDlgNik* PrintDlgNik() const { return printDlgNik_.get(); }

private:
    QString startDirectory_;
    QString installDirectory_;
    std::unique_ptr<TMain> main_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TDoc> doc_;
    std::unique_ptr<PrintablePage> printablePage_;
    std::unique_ptr<NumberCommitter> committer_;
    std::unique_ptr<TPrintDlgNik> printDlgNik_;
};
