#pragma once

#include "gui/print/PrintStep.h"

#include <QWidget>
#include <memory>

class Dialogs;
class QComboBox;
class QPrinter;
class QToolButton;
class Shell;

// The print dialog: prints the document page as an original or a copy and keeps its picture.
// Modeless; each time it is shown it places itself at the top right of the page window.
class PrintDialog : public QWidget {
    Q_OBJECT

public:
    // Prints `run`'s document from `page`, storing the pictures in `imageFolder`; asks through
    // `dialogs` and hands the stored picture to `shell`.
    PrintDialog(PrintablePage& page, InvoiceRun& run, const QString& imageFolder,
                QWidget* pageWindow, Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);
    ~PrintDialog() override;

    // Makes the controls, once; showing the dialog makes them too.
    void build();
    void setVisible(bool visible) override;

    bool printedOnce() const;
    // Set up at the first print, not with the dialog: a printer reaches the print system, which
    // costs the program's start-up tens of milliseconds for a dialog most runs use once or never.
    QPrinter& printer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void print(const QString& marker);
    void printOriginal();
    void printCopy();

    // The controls; each keeps its design name as its object name.
    QToolButton* originalButton_{};  // "SpeedButton1"
    QToolButton* copyButton_{};      // "SpeedButton2"
    QComboBox* depthList_{};         // "ComboBox1", the colour depth

    PrintablePage& page_;
    InvoiceRun& run_;
    QString imageFolder_;
    Dialogs& dialogs_;
    Shell& shell_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrintStep> step_;
    QWidget* pageWindow_;
};
