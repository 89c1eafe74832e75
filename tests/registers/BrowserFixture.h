#pragma once

#include "StartFolder.h"
#include "core/document/DocumentTakeTarget.h"
#include "core/document/InvoiceRun.h"
#include "gui/document/DocumentPage.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QImage>
#include <QList>
#include <QPair>
#include <memory>

// What the takes write into the document, as the page's labels that show it: every label
// written, in order, and the logo.
class RecordedPage {
public:
    void follow(InvoiceRun& run, Dialogs& dialogs, Shell& shell);

    QList<QPair<QString, QString>> labels;
    QImage logo;
    int logoWrites = 0;

private:
    std::unique_ptr<DocumentPage> names_;
};

// A start folder with the medium's registers, the line table screen and the browser wired to
// it and to a recorded page, with scripted dialogs.
class BrowserFixture : public ::testing::Test {
protected:
    BrowserFixture();
    ~BrowserFixture() override;

    // The view's values of a field, in the grid's order.
    QStringList shownValues(const QString& field);

    StartFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<InvoiceRun> run;
    std::unique_ptr<LineTableWindow> form1;
    std::unique_ptr<DocumentTakeTarget> taker;
    std::unique_ptr<RegisterBrowser> form4;
    std::unique_ptr<QAbstractItemModelTester> tester;
    RecordedPage page;
};

// Types any text, Cyrillic included, one key event per character.
void typeText(QWidget* widget, const QString& text);
