#pragma once

#include "StartFolder.h"
#include "invoice/TForm1.h"
#include "registers/DocumentPageLabels.h"
#include "registers/TForm4.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QImage>
#include <QList>
#include <QPair>
#include <memory>

// The document page as the take sees it: every label written, in order, and the logo.
class RecordedPage : public DocumentPageLabels {
public:
    void setLabelText(const QString& label, const QString& text) override;
    void setLogo(const QImage& logo) override;

    QList<QPair<QString, QString>> labels;
    QImage logo;
    int logoWrites = 0;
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
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<QAbstractItemModelTester> tester;
    RecordedPage page;
};

// Types any text, Cyrillic included, one key event per character.
void typeText(QWidget* widget, const QString& text);
