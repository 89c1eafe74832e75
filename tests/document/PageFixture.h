#pragma once

#include "document/TDoc.h"
#include "invoice/TForm1.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

// A line table screen and the document page on it, shown, with the start-up question answered.
class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        dialogs.expectInput(std::nullopt);
        // Before the euro, so that a new start folder keeps the lev these cases are written in.
        form1 = std::make_unique<TForm1>(start.path(), QDate(2025, 12, 31));
        doc = std::make_unique<TDoc>(form1.get());
        doc->show();
    }

    TempFolder start;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TDoc> doc;
};

// Types any text, Cyrillic included, one key event per character.
void typeText(QWidget* widget, const QString& text);
// The bottom edge of a control: its top plus its height.
int bottomOf(const QWidget* w);
