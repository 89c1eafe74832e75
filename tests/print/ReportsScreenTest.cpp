// The reports' screen: it shows the model's tables as they are, each beside a chart of the same
// figures, and saves the tab shown as a PDF.

#include "gui/reports/ReportsWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a year's reports from three fixed documents, two in February and one in May, for two
// customers; each entry is in EUR with category percent 20, and its VAT comes from the base
// through Amount's truncating multiply.
SalesReports::Reports twoMonths(int year, int firm) {
    QList<SalesReports::Document> documents;
    const char* const figures[][3] = {{"2026-02-03", "Алфа ООД", "100.10"},
                                      {"2026-02-20", "Бета ЕООД", "50"},
                                      {"2026-05-07", "Алфа ООД", "20.05"}};
    for (const auto& f : figures) {
        SalesReports::Document d;
        d.issueDate = QDate::fromString(f[0], Qt::ISODate);
        d.customer = f[1];
        d.entry.base = Amount::read(f[2]);
        d.entry.vat = Amount::read(f[2]).timesTruncated(2000);
        d.entry.currency = "EUR";
        d.entry.category.percent = 20;
        documents << d;
    }
    return SalesReports::compute(documents, {}, year, firm);
}

TEST(ReportsScreen, ShowsTheModelsTablesBesideTheirChartsAndSavesAPdf) {
    ScriptedDialogs dialogs;
    // Records every (year, firm) pair the window asks the callback for, so the test can check that
    // pressing Show asks exactly once, for the spin box's year and firm 1.
    QList<std::pair<int, int>> asked;
    ReportsWindow window(
        [&](int year, int firm) {
            asked.append({year, firm});
            return twoMonths(year, firm);
        },
        dialogs);
    window.findChild<QSpinBox*>("Year")->setValue(2026);
    QTest::mouseClick(window.findChild<QToolButton*>("Show"), Qt::LeftButton);
    ASSERT_EQ(asked, (QList<std::pair<int, int>>{{2026, 1}}));

    auto* months = window.findChild<QTableWidget*>("MonthsTable");
    ASSERT_EQ(months->rowCount(), 12);
    // Row 0 is January, so row 1 is February, with a base of 100.10 + 50 = 150.10 and a VAT column
    // of 30.02; row 4 is May, which has only the 20.05 document.
    EXPECT_EQ(months->item(1, 0)->text(), "02.2026");
    EXPECT_EQ(months->item(1, 1)->text(), "150.10");
    EXPECT_EQ(months->item(1, 2)->text(), "30.02");
    EXPECT_EQ(months->item(4, 1)->text(), "20.05");
    // The chart's bars are the same months.
    const auto series = window.findChild<QChartView*>("MonthsChart")->chart()->series();
    ASSERT_EQ(series.size(), 1);
    // The chart holds one bar series of two sets; the first set has a bar for each month, and its
    // February bar equals the table's 150.10.
    const auto sets = static_cast<QBarSeries*>(series[0])->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->count(), 12);
    EXPECT_DOUBLE_EQ(sets[0]->at(1), 150.10);

    auto* customers = window.findChild<QTableWidget*>("CustomersTable");
    // One row per customer with Алфа ООД first, whose two documents add 100.10 and 20.05 to
    // 120.15.
    ASSERT_EQ(customers->rowCount(), 2);
    EXPECT_EQ(customers->item(0, 0)->text(), "Алфа ООД");
    EXPECT_EQ(customers->item(0, 2)->text(), "120.15");
    EXPECT_EQ(window.findChild<QTableWidget*>("AgesTable")->rowCount(), 5);

    TempFolder out;
    // Tab 1 is made current before saving, and the scripted dialog answers the save question with
    // a path in a temporary folder; only the file's PDF header is checked.
    window.findChild<QTabWidget*>("Tabs")->setCurrentIndex(1);
    dialogs.expectSaveFile(out.file("customers.pdf"));
    QTest::mouseClick(window.findChild<QToolButton*>("SavePdf"), Qt::LeftButton);
    EXPECT_TRUE(out.read("customers.pdf").startsWith("%PDF-"));
}

}  // namespace
