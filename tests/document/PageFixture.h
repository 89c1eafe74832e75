#pragma once

#include "core/document/InvoiceRun.h"
#include "gui/document/DocumentPage.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/program/Program.h"
#include "support/Child.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

// A line table screen and the document page on it, shown, with the start-up question answered.
class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        dialogs.expectInput(std::nullopt);
        run = std::make_unique<InvoiceRun>(start.path());
        // Before the euro, so that a new start folder keeps the lev these cases are written in.
        form1 = std::make_unique<LineTableWindow>(start.path(), run->table(), run->settings(),
                                                  dialogs, QDate(2025, 12, 31));
        Program::followLists(*form1, *run);
        form1->build();
        doc = std::make_unique<DocumentPage>(*run, dialogs, shell);
        doc->show();
    }

    TempFolder start;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<InvoiceRun> run;
    std::unique_ptr<LineTableWindow> form1;
    std::unique_ptr<DocumentPage> doc;
};

// Types any text, Cyrillic included, one key event per character.
void typeText(QWidget* widget, const QString& text);
// The bottom edge of a control: its top plus its height.
int bottomOf(const QWidget* w);
