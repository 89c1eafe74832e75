#pragma once

#include "print/PrintStep.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QToolButton;

// The print dialog: prints the document page as an original or a copy and keeps its picture.
// Modeless; each time it is shown it places itself at the top right of the page window.
class TPrintDlgNik : public QWidget {
    Q_OBJECT

public:
    // `context` tells, at the moment of printing, the document type, the own firm taken last
    // and the folder for the stored pictures.
    TPrintDlgNik(PrintablePage& page, NumberCommitter& committer,
                 std::function<PrintStep::Context()> context, QWidget* pageWindow,
                 QWidget* parent = nullptr);
    ~TPrintDlgNik() override;

    QToolButton* SpeedButton1;  // the original
    QToolButton* SpeedButton2;  // a copy
    QComboBox* ComboBox1;       // the colour depth

    void SpeedButton1Click();
    void SpeedButton2Click();

    bool printedOnce() const { return step_ && step_->printedOnce(); }
    // Set up at the first print, not with the dialog: a printer reaches the print system, which
    // costs the program's start-up tens of milliseconds for a dialog most runs use once or never.
    QPrinter& printer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void print(const QString& marker);

    PrintablePage& page_;
    NumberCommitter& committer_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrintStep> step_;
    std::function<PrintStep::Context()> context_;
    QWidget* pageWindow_;
};
