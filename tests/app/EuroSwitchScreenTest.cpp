#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/record/EuroChangeover.h"
#include "gui/invoice/LineTableWindow.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/UnreachableDesktop.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// A leva document of 2026 refused on issuing, with the offer to switch the start folder to the
// euro answered: the table window's currency box follows the answer at once, and clearing the
// table makes its columns those of the box.
TEST(EuroSwitchScreen, CurrencyBoxFollowsTheAnswerAtOnce) {
    const struct {
        bool switchToEuro;
        QString box;
    } cases[] = {{true, "EUR"}, {false, "BGL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        TempFolder start;
        ScriptedDialogs dialogs;
        dialogs.expectInput(std::nullopt);  // the VAT rate as offered
        InvoiceRun run(start.path());
        LineTableWindow window(start.path(), run.table(), run.settings(), dialogs,
                               QDate(2025, 12, 31));
        window.show();
        auto* box = window.findChild<QComboBox*>("ComboBox5");
        auto* grid = window.findChild<QAbstractItemView*>("StringGrid1");
        auto* clear = window.findChild<QAction*>("Clear1");
        ASSERT_TRUE(box && grid && clear);
        ASSERT_EQ(box->currentText(), "BGL");

        window.findChild<QPlainTextEdit*>("Stock")->setPlainText("Стока");
        window.findChild<QLineEdit*>("Edit3")->setText("2");
        window.findChild<QLineEdit*>("Edit1")->setText("10");
        window.findChild<QToolButton*>("SpeedButton1")->click();
        ASSERT_EQ(grid->model()->index(2, 6).data().toString(), "20.00");

        run.document().setText(DocumentField::NumberLine,
                               DocumentNumber::numberLine("0000000001", "14.12.2026"));
        dialogs.expectQuestion(c.switchToEuro);
        {
            UnreachableDesktop elsewhere;  // the question goes to the dialogs handed in
            EXPECT_THROW(RefuseLevaAfterTheEuro(run, dialogs), AppError);
        }
        EXPECT_EQ(box->currentText(), c.box);
        // The leva article stays as entered until the table is cleared.
        EXPECT_EQ(grid->model()->index(0, 4).data().toString(), "Ед. цена BGL");
        EXPECT_EQ(grid->model()->index(2, 6).data().toString(), "20.00");

        clear->trigger();
        EXPECT_EQ(box->currentText(), c.box);
        EXPECT_EQ(grid->model()->index(0, 4).data().toString(), "Ед. цена " + c.box);
        EXPECT_EQ(window.homeCurrency(), c.box);
        EXPECT_EQ(run.settings().homeCurrencyCode(), c.box);
    }
}

}  // namespace
