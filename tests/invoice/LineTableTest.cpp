/*
 * Tests the invoice line table model. It has two caption rows, then numbered data rows with home
 * and foreign prices and values, and running net, VAT and payable totals in both currencies.
 * AddArticle checks an ArticleEntry, wraps its description into rows, appends them and updates the
 * totals. ClearAll, AddEmptyRow, SetVatRate, AskVatRate and BuildCaptionRows change the same table
 * in other ways. A QAbstractItemModelTester watches the fixture's table throughout, and
 * ScriptedDialogs supplies scripted answers to the VAT question. Decimal and WrapDescription are
 * tested directly at the end.
 */
#include "core/invoice/Amount.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/Decimal.h"
#include "core/invoice/LineTable.h"
#include "core/invoice/VatRateQuestion.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <optional>
#include <vector>

namespace {

// Messages AddArticle returns when it refuses an entry. They are compared exactly.
const QString kQuantityMessage = "Попълнете коректно КОЛИЧЕСТВОТО на стоката";
const QString kPriceMessage = "Попълнете коректно СТОЙНОСТТА на стоката";
const QString kLimitMessage = "Не могат да бъдат въведени повече от 25 артикула!";

// Copies one row's cells so whole rows compare as string lists.
QStringList row(const LineTable& t, int r) {
    QStringList cells;
    for (const QString& c : t.line(r).cells)
        cells << c;
    return cells;
}

// Order: net, VAT and payable in the home currency, then the same three in the foreign currency.
QStringList totals(const LineTable& t) {
    const LineTable::Totals& s = t.totals;
    return {s.text(s.netHome),    s.text(s.vatHome),    s.text(s.payableHome),
            s.text(s.netForeign), s.text(s.vatForeign), s.text(s.payableForeign)};
}

class LineTableTest : public ::testing::Test {
protected:
    // Adds one article the way the goods take does: fill the entry, then add.
    QStringList add(const QString& price, const QString& quantity,
                    const QString& description = "Стока", const QString& measure = "бр") {
        ArticleEntry entry;
        entry.unitPrice = price;
        entry.quantity = quantity;
        entry.description = description;
        entry.measure = measure;
        QStringList messages = AddArticle(table, entry);
        EXPECT_EQ(entry.quantity, ArticleEntry::kQuantityPlaceholder);
        EXPECT_EQ(entry.description, ArticleEntry::kDescriptionPlaceholder);
        return messages;
    }

    LineTable table;
    // Fatal mode stops the test at the first model-contract break in any change below.
    QAbstractItemModelTester tester{&table, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(LineTableTest, StartsWithCaptionsDefaultCurrencyAndZeroTotals) {
    // Rows 0 and 1 hold the Bulgarian and English captions, so data starts at row 2.
    EXPECT_EQ(table.rows(), 2);
    EXPECT_EQ(row(table, 0),
              QStringList({"Пор. №", "Наименование на стоките или услугите", "Мярка", "К-во",
                           "Ед. цена BGL", "Ед. цена EUR", "Стойност BGL", "Стойност EUR"}));
    EXPECT_EQ(row(table, 1),
              QStringList({"Part №", "Description", "Measure", "Quantity", "Unit Price BGL",
                           "Unit Price EUR", "Total BGL", "Total EUR"}));
    EXPECT_EQ(totals(table), QStringList(6, "0"));
    EXPECT_EQ(table.vatCaptionBg, "Данъчна ставка 20%\nразмер на данъка");
    EXPECT_EQ(table.vatCaptionEn, "VAT 20%\nTotal VAT");
    EXPECT_FALSE(table.editable);
    EXPECT_FALSE(table.flags(table.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(LineTableTest, TwoArticlesGiveTheWorkedRowsAndTotals) {
    EXPECT_TRUE(add("12.5", "3", "Болт", "кг").isEmpty());
    // 12.5 × 3 = 37.50. At the default rate 1.95583 that is 19.17 foreign, and the unit price
    // 12.50 gives 6.39. VAT at 20% is 7.50 home and 3.83 foreign.
    EXPECT_EQ(row(table, 2),
              QStringList({"1", "Болт", "кг", "3", "12.50", "6.39", "37.50", "19.17"}));
    EXPECT_EQ(totals(table), QStringList({"37.50", "7.50", "45.00", "19.17", "3.83", "23.00"}));
    EXPECT_TRUE(table.editable);

    // The second article's VAT is 0.33 leva and 0.17 in the foreign currency.
    EXPECT_TRUE(add("1.11", "1.5").isEmpty());
    // 1.11 × 1.5 = 1.665, which rounds to 1.67. 1.67 / 1.95583 gives 0.85.
    EXPECT_EQ(row(table, 3),
              QStringList({"2", "Стока", "бр", "1.5", "1.11", "0.57", "1.67", "0.85"}));
    // Totals add the rows' rounded figures: 37.50 + 1.67 = 39.17, 7.50 + 0.33 = 7.83, and 19.17 +
    // 0.85 = 20.02.
    EXPECT_EQ(totals(table), QStringList({"39.17", "7.83", "47.00", "20.02", "4.00", "24.02"}));
}

TEST_F(LineTableTest, NegativePriceLowersTheTotals) {
    add("12.5", "3");
    add("-10", "2");
    // -10 × 2 = -20.00. Net is 37.50 - 20.00 = 17.50, VAT 3.50, payable 21.00.
    EXPECT_EQ(table.cell(3, InvoiceLine::Value), "-20.00");
    EXPECT_EQ(table.totals.payableHome.textCents(), "21.00");
    EXPECT_EQ(table.totals.vatHome.textCents(), "3.50");
    EXPECT_EQ(table.totals.netHome.textCents(), "17.50");
}

TEST_F(LineTableTest, NegativeHalfCentsRoundAwayFromZero) {
    // -0.333 x 5 = -1.665: the value rounds to -1.67, its VAT -0.334 to -0.33.
    add("-0.333", "5");
    EXPECT_EQ(table.cell(2, InvoiceLine::Value), "-1.67");
    EXPECT_EQ(table.totals.vatHome.textCents(), "-0.33");
    // -1.67 value plus -0.33 VAT gives -2.00 payable.
    EXPECT_EQ(table.totals.payableHome.textCents(), "-2.00");
}

TEST_F(LineTableTest, MissingQuantityAndPriceAreBothReportedAndChangeNothing) {
    // Placeholder texts count as missing, like empty ones. Both problems are reported in one call.
    EXPECT_EQ(add("Стойност", ""), QStringList({kQuantityMessage, kPriceMessage}));
    EXPECT_EQ(add("", "К-во"), QStringList({kQuantityMessage, kPriceMessage}));
    EXPECT_EQ(add("5", "К-во"), QStringList({kQuantityMessage}));
    // Refusals add no row, keep the counter and totals, and leave editing locked.
    EXPECT_EQ(table.rows(), 2);
    EXPECT_EQ(table.lineCounter, 0);
    EXPECT_EQ(totals(table), QStringList(6, "0"));
    EXPECT_FALSE(table.editable);
}

TEST_F(LineTableTest, FailedComputationLeavesAnEmptyNumberedGap) {
    add("1", "1");
    add("2", "1");
    // A price of "-" still takes rows but computes nothing. Row 4 stays wholly empty, and the
    // second description line goes to row 5. Payable keeps only 1.20 + 2.40 = 3.60.
    EXPECT_TRUE(add("-", "1", "Първи ред\nВтори ред").isEmpty());
    EXPECT_TRUE(table.line(4).isEmpty());
    EXPECT_EQ(table.cell(5, InvoiceLine::Description), "Втори ред");
    EXPECT_EQ(table.totals.payableHome.textCents(), "3.60");
    add("1-2", "1");
    add("3", "1");
    // Each failed article still used up a number, so the fifth add is numbered 5 at row 7.
    EXPECT_EQ(table.cell(7, InvoiceLine::Number), "5");
}

TEST_F(LineTableTest, TotalsAreZeroAfterClearAllAndNumberingRestarts) {
    add("1", "1");
    ClearAll(table);
    EXPECT_EQ(table.rows(), 2);
    EXPECT_EQ(totals(table), QStringList(6, "0"));
    // After ClearAll editing stays unlocked, unlike a fresh table.
    EXPECT_TRUE(table.editable);
    add("1", "1");
    EXPECT_EQ(table.cell(2, InvoiceLine::Number), "1");
}

TEST_F(LineTableTest, ArticleLimitCountsEveryDataRow) {
    for (int i = 0; i < 23; ++i)
        add("1", "1");
    // The 24th article brings one continuation row: 25 data rows.
    add("1", "1", "Доставка на резервни части за машини тип АБВ");
    ASSERT_EQ(table.dataRows(), 25);
    const Amount before = table.totals.payableHome;
    // A 26th data row would pass the limit of 25, so the whole add is refused.
    EXPECT_EQ(add("1", "1"), QStringList({kLimitMessage}));
    EXPECT_EQ(table.dataRows(), 25);
    EXPECT_EQ(table.lineCounter, 24);
    EXPECT_EQ(table.totals.payableHome, before);
}

TEST_F(LineTableTest, ArticleAtTwentyFourRowsMayOverflowWithContinuations) {
    for (int i = 0; i < 24; ++i)
        add("1", "1");
    add("1", "1", "ред 1\nред 2\nред 3");
    // The limit is checked before the article is added: at 24 data rows a three-row description
    // still fits, giving 27.
    EXPECT_EQ(table.dataRows(), 27);
}

TEST_F(LineTableTest, EmptyRowsStopAtTwentyOneDataRows) {
    AddEmptyRow(table);
    EXPECT_EQ(table.rows(), 3);
    EXPECT_FALSE(table.editable);  // empty rows alone do not unlock editing
    for (int i = 0; i < 30; ++i)
        AddEmptyRow(table);
    // Empty rows stop at 21, yet an article may still be added past that.
    EXPECT_EQ(table.dataRows(), 21);
    EXPECT_TRUE(add("1", "1").isEmpty());
    EXPECT_EQ(table.dataRows(), 22);
}

TEST_F(LineTableTest, EditingInPlaceRecomputesNothing) {
    add("12.5", "3");
    // setData writes only the cell text; totals stay at 45.00. The caption rows take setData too.
    EXPECT_TRUE(table.setData(table.index(2, InvoiceLine::Value), "999.00"));
    EXPECT_TRUE(table.setData(table.index(0, InvoiceLine::Measure), "Мерна единица"));
    EXPECT_EQ(table.cell(2, InvoiceLine::Value), "999.00");
    EXPECT_EQ(table.cell(0, InvoiceLine::Measure), "Мерна единица");
    EXPECT_EQ(table.totals.payableHome.textCents(), "45.00");
}

// The rate printed is the rate charged: a whole percent is taken, anything else is asked
// again, and Cancel keeps the last valid rate. Each case starts from a table at 9 % and an
// offered rate, answers the question in turn, and then charges one article of 100.
TEST_F(LineTableTest, TheVatQuestionTakesOnlyARateItChargesAsPrinted) {
    // Each case gives the offered rate and the answers in turn (nullopt is Cancel). It also gives
    // the text returned for the settings file, the caption, the VAT on one article of 100, and the
    // count of refusal messages.
    const struct {
        const char* offered;
        std::vector<std::optional<QString>> answers;
        const char* kept;  // what goes into the settings file
        const char* caption;
        const char* vat;
        int refusals;
    } cases[] = {
        {"20%", {"20"}, "20", "VAT 20%", "20.00", 0},
        {"20%", {"0"}, "0", "VAT 0%", "0.00", 0},
        {"20%", {"18%"}, "18%", "VAT 18%", "18.00", 0},
        {"20%", {"20.00"}, "20.00", "VAT 20%", "20.00", 0},
        {"20%", {"7.5", "9"}, "9", "VAT 9%", "9.00", 1},
        {"20%", {"0.5", std::nullopt}, "20%", "VAT 20%", "20.00", 1},
        {"20%", {"9,5", "abc%", std::nullopt}, "20%", "VAT 20%", "20.00", 2},
        {"20%", {"-5", "101", "", "20"}, "20", "VAT 20%", "20.00", 3},
        // A rate in the file that is no rate is never kept: Cancel keeps the table's own.
        {"abc%", {std::nullopt}, "9%", "VAT 9%", "9.00", 0},
        {"7.5", {"7.5", std::nullopt}, "9%", "VAT 9%", "9.00", 1},
    };
    for (const auto& c : cases) {
        LineTable fresh;
        SetVatRate(fresh, "9");
        ScriptedDialogs dialogs;
        for (const std::optional<QString>& answer : c.answers) {
            dialogs.expectInput(answer);
            // A refusal message follows every answer except Cancel and the last one.
            if (answer && &answer != &c.answers.back())
                dialogs.expectMessage();
        }
        EXPECT_EQ(AskVatRate(fresh, QString::fromUtf8(c.offered), dialogs),
                  QString::fromUtf8(c.kept))
            << c.answers.front().value_or("Cancel").toStdString();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(dialogs.messages().size(), c.refusals);
        for (const QString& refusal : dialogs.messages())
            EXPECT_TRUE(refusal.contains("цял процент")) << refusal.toStdString();
        EXPECT_EQ(fresh.vatCaptionEn, QString::fromUtf8(c.caption) + "\nTotal VAT");
        // The Bulgarian first caption line carries the same percent text; mid(4) drops "VAT ".
        EXPECT_EQ(fresh.vatCaptionBg.section(u'\n', 0, 0),
                  "Данъчна ставка " + QString::fromUtf8(c.caption).mid(4));
        ArticleEntry entry;
        entry.unitPrice = "100";
        entry.quantity = "1";
        entry.description = "Стока";
        entry.measure = "бр";
        AddArticle(fresh, entry);
        // VAT on 100 equals the kept percent, for example 9.00 when Cancel left the table's 9.
        EXPECT_EQ(fresh.totals.vatHome.textCents(), QString::fromUtf8(c.vat)) << c.kept;
    }
}

TEST_F(LineTableTest, AnInvalidVatRateChangesNothing) {
    SetVatRate(table, "9");
    // Each bad rate throws and leaves the percent, the rate text and the caption as the valid call
    // set them.
    for (const char* bad : {"abc%", "-5", "", "2,5", "7.5", "0.5", "101"}) {
        EXPECT_THROW(SetVatRate(table, bad), AppError) << bad;
        EXPECT_EQ(table.vatPercent, 9) << bad;
        EXPECT_EQ(table.vatRateText, "9") << bad;
        EXPECT_EQ(table.vatCaptionEn, "VAT 9%\nTotal VAT") << bad;
    }
}

TEST_F(LineTableTest, ZeroExchangeRateIsRefused) {
    // A default Decimal is zero and is refused; EUR at 1.95583 stays.
    EXPECT_THROW(table.setCurrency("USD", Decimal()), AppError);
    EXPECT_EQ(table.currencyCode, "EUR");
    EXPECT_EQ(table.exchangeRate.text(), "1.95583");

    table.setCurrency("USD", Decimal::read("1.5"));
    BuildCaptionRows(table, "USD");
    EXPECT_EQ(table.cell(0, InvoiceLine::UnitPriceForeign), "Ед. цена USD");
    EXPECT_EQ(table.cell(1, InvoiceLine::ValueForeign), "Total USD");
    add("3", "1");
    // 3 / 1.5 = 2.00 in the foreign column.
    EXPECT_EQ(table.cell(2, InvoiceLine::ValueForeign), "2.00");
}

TEST_F(LineTableTest, EuroHomeShowsLevaAtTheFixedRateExactly) {
    table.setHomeCurrency(HomeCurrency::euro());
    EXPECT_EQ(row(table, 0).mid(4),
              QStringList({"Ед. цена EUR", "Ед. цена BGN", "Стойност EUR", "Стойност BGN"}));
    EXPECT_EQ(table.cell(1, InvoiceLine::Value), "Total EUR");
    add("10", "1");
    // 10.00 EUR is 19.5583 leva; its VAT of 2.00 EUR is 3.91166 leva.
    EXPECT_EQ(row(table, 2).mid(3), QStringList({"1", "10.00", "19.56", "10.00", "19.56"}));
    // Leva totals add the rounded row figures: 19.56 + 3.91 = 23.47.
    EXPECT_EQ(totals(table), QStringList({"10.00", "2.00", "12.00", "19.56", "3.91", "23.47"}));
    // 0.64 EUR is 1.2517312 leva.
    add("0.64", "1");
    EXPECT_EQ(table.cell(3, InvoiceLine::ValueForeign), "1.25");
    // The leva are those of the euro amount shown: 43.975 EUR shows as 43.98, which is 86.02
    // leva (86.01 from the unrounded amount); its VAT of 8.80 EUR is 17.21 leva.
    const LineTable::Totals before = table.totals;
    add("17.59", "2.5");
    EXPECT_EQ(table.cell(4, InvoiceLine::Value), "43.98");
    EXPECT_EQ(table.cell(4, InvoiceLine::ValueForeign), "86.02");
    // Under the euro home, the home columns hold euros and the foreign ones leva.
    EXPECT_EQ(table.totals.vatHome - before.vatHome, Amount::read("8.80"));
    EXPECT_EQ(table.totals.vatForeign - before.vatForeign, Amount::read("17.21"));
}

TEST_F(LineTableTest, HomeCurrencyChangesOnlyWhileTheTableHoldsNoArticles) {
    AddEmptyRow(table);
    table.setHomeCurrency(HomeCurrency::euro());  // empty rows hold no amounts
    // With the euro as home, the foreign currency becomes BGN.
    EXPECT_EQ(table.currencyCode, "BGN");
    add("1", "1");
    // Once an article is held the switch throws, and the euro captions stay.
    EXPECT_THROW(table.setHomeCurrency(HomeCurrency::lev()), AppError);
    EXPECT_EQ(table.homeCurrency.code, "EUR");
    EXPECT_EQ(table.cell(0, InvoiceLine::UnitPrice), "Ед. цена EUR");
    ClearAll(table);
    table.setHomeCurrency(HomeCurrency::lev());
    EXPECT_EQ(table.currencyCode, "EUR");
    EXPECT_EQ(table.exchangeRate.text(), "1.95583");
    // Back under the lev the fixed factor is 0, and the foreign currency returns to EUR at
    // 1.95583.
    EXPECT_EQ(table.fixedFactor, 0);
    EXPECT_EQ(table.cell(0, InvoiceLine::UnitPrice), "Ед. цена BGL");
}

// A start folder switched to the euro while the table held leva articles: the leva stay as
// entered until the table is cleared, which then takes the euro; choosing the lev again ends
// the wait.
TEST_F(LineTableTest, CurrencyWaitingForAnEmptyTableTakesItWhenCleared) {
    const struct {
        bool holdsArticles;
        bool chooseLevWhileWaiting;
        QString waiting, afterClear;
    } cases[] = {
        {false, false, "EUR", "EUR"},
        {true, false, "EUR", "EUR"},
        {true, true, "BGL", "BGL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.holdsArticles) + std::to_string(c.chooseLevWhileWaiting));
        LineTable t;
        SetVatRate(t, "20");
        BuildCaptionRows(t, t.currencyCode);
        if (c.holdsArticles) {
            ArticleEntry e;
            e.description = "Стока";
            e.quantity = "1";
            e.unitPrice = "10";
            AddArticle(t, e);
        }
        QSignalSpy announced(&t, &LineTable::stateChanged);
        t.setHomeCurrencyOnceEmpty(HomeCurrency::euro());
        EXPECT_FALSE(announced.isEmpty());
        // The change is announced in every case. While articles are held, the lev stays and the
        // euro only waits.
        EXPECT_EQ(t.homeCurrency.code, c.holdsArticles ? "BGL" : "EUR");
        EXPECT_EQ(t.cell(0, InvoiceLine::UnitPrice),
                  c.holdsArticles ? "Ед. цена BGL" : "Ед. цена EUR");
        if (c.chooseLevWhileWaiting)
            t.setHomeCurrency(HomeCurrency::lev());
        EXPECT_EQ(t.nextHomeCurrencyCode(), c.waiting);
        ClearAll(t);
        EXPECT_EQ(t.homeCurrency.code, c.afterClear);
        EXPECT_EQ(t.nextHomeCurrencyCode(), c.afterClear);
        EXPECT_EQ(t.cell(0, InvoiceLine::UnitPrice), "Ед. цена " + c.afterClear);
    }
}

TEST_F(LineTableTest, TakenCurrencyDividesByItsRateUnderEitherHome) {
    table.setHomeCurrency(HomeCurrency::euro());
    table.setCurrency("USD", Decimal::read("0.8"));
    add("8", "1");
    // 8 / 0.8 = 10.00 under the euro home as well.
    EXPECT_EQ(table.cell(2, InvoiceLine::ValueForeign), "10.00");
}

// Amounts past fifteen significant digits, where a binary product or quotient would round away
// the decimal that decides the cent: the rules' own figures, computed exactly.
TEST_F(LineTableTest, LargeAmountsKeepTheDecimalThatDecidesTheCent) {
    const struct {
        const char* rate;
        const char* price;
        const char* quantity;
        const char* value;
        const char* valueForeign;
        const char* vatForeign;
    } cases[] = {
        // 3737585312906.665 / 1.0001 = 3737211591747.4902...; a product kept to fifteen
        // digits, 3737585312906.67, would give ...747.4950 and so .50.
        {"1.0001", "58976356.55", "63374.3", "3737585312906.67", "3737211591747.49",
         "747442318349.50"},
        // 12686574871758.634: fifteen digits would keep 12686574871758.6, and so .60.
        {"0.8", "952588592.263", "13318", "12686574871758.63", "15858218589698.29",
         "3171643717939.66"},
    };
    for (const auto& c : cases) {
        LineTable t;
        t.setCurrency("USD", Decimal::read(c.rate));
        ArticleEntry entry;
        entry.unitPrice = c.price;
        entry.quantity = c.quantity;
        ASSERT_TRUE(AddArticle(t, entry).isEmpty()) << c.price;
        EXPECT_EQ(t.cell(2, InvoiceLine::Value), c.value) << c.price;
        EXPECT_EQ(t.cell(2, InvoiceLine::ValueForeign), c.valueForeign) << c.price;
        // Foreign VAT is 20% of the rounded foreign value: 3737211591747.49 × 0.2 =
        // 747442318349.498, which rounds to .50.
        EXPECT_EQ(t.totals.vatForeign.textCents(), c.vatForeign) << c.price;
    }
}

TEST(Decimal, ReadsExactlyAndRoundsByTheRulesOfItsUse) {
    // Leading and trailing zeros drop, and 0.1 × 0.2 is exactly 0.02 with no binary error.
    EXPECT_EQ(Decimal::read("001.2500").text(), "1.25");
    EXPECT_EQ(Decimal::read("-0").text(), "0");
    EXPECT_EQ((Decimal::read("0.1") * Decimal::read("0.2")).text(), "0.02");
    // Nineteen digits are more than a price, a quantity or a rate carries.
    EXPECT_FALSE(Decimal::parse("1234567890.123456789"));
    EXPECT_FALSE(Decimal::parse("1e5"));
    const struct {
        const char* number;
        const char* cents;   // the third decimal decides, halves away from zero
        const char* amount;  // four decimals, ties to even
    } cases[] = {
        {"2.4751", "2.48", "2.4751"},   {"2.4749", "2.47", "2.4749"}, {"-1.235", "-1.24", "-1.235"},
        {"-0.004", "0.00", "-0.004"},   {"1.00005", "1.00", "1"},     {"1.00015", "1.00", "1.0002"},
        {"1.000051", "1.00", "1.0001"}, {"7", "7.00", "7"},
    };
    for (const auto& c : cases) {
        // 1.00015 gives 1.00 in cents but 1.0002 as an amount, so the two roundings differ.
        EXPECT_EQ(Decimal::read(c.number).toCents().textCents(), c.cents) << c.number;
        EXPECT_EQ(Decimal::read(c.number).toAmount().text(), c.amount) << c.number;
    }
    // Division to the cent by the same rule: 37.5 / 1.95583 = 19.1734...
    EXPECT_EQ(Decimal::read("1.95583").dividedCents(Amount::read("37.5")).textCents(), "19.17");
    // The Decimal is the divisor: 0.0149 / -3 = -0.00497 gives 0.00, while -0.015 / 3 = -0.005 is
    // a half and gives -0.01. A zero divisor throws.
    EXPECT_EQ(Decimal::read("-3").dividedCents(Amount::read("0.0149")).textCents(), "0.00");
    EXPECT_EQ(Decimal::read("3").dividedCents(Amount::read("-0.015")).textCents(), "-0.01");
    EXPECT_THROW(Decimal().dividedCents(Amount::read("1")), AppError);
    // A stored binary rate reads back as its shortest decimal.
    EXPECT_EQ(Decimal::fromStored(1.95583)->text(), "1.95583");
    // 1 / 1.95583 has no short decimal, so all sixteen significant digits are kept.
    EXPECT_EQ(Decimal::fromStored(1 / 1.95583)->text(), "0.5112918811962185");
    EXPECT_EQ(Decimal::read("1.8").toStored(), 1.8);
}

TEST(WrapDescription, SplitsAtTheLastSpaceWithinThirtyNineCharacters) {
    const QString longLine = "Доставка на резервни части за машини тип АБВ";
    // The first 36 characters end at a space; adding the next word would make 40, so the rest
    // moves down.
    EXPECT_EQ(WrapDescription({longLine}),
              QStringList({"Доставка на резервни части за машини", "тип АБВ"}));
    // A following input line is appended to the last wrapped piece with no space between.
    EXPECT_EQ(WrapDescription({longLine, "XYZ"}),
              QStringList({"Доставка на резервни части за машини", "тип АБВXYZ"}));
    EXPECT_EQ(WrapDescription({"кратко", "", "край"}), QStringList({"кратко", "", "край"}));
    // A word longer than the line is cut after exactly 39 characters, nothing dropped.
    const QString word(90, u'ж');
    // 90 characters split as 39 + 39 + 12.
    EXPECT_EQ(WrapDescription({word}),
              QStringList({QString(39, u'ж'), QString(39, u'ж'), QString(12, u'ж')}));
}

TEST(WrapDescription, EveryLineFitsWhateverTheText) {
    const QStringList inputs[] = {
        {QString(200, u'a')},
        {" " + QString(60, u'b') + " c"},
        {QString(38, u'x') + "  " + QString(45, u'y'), QString(50, u'z')},
    };
    for (const QStringList& input : inputs) {
        const QStringList lines = WrapDescription(input);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 39) << line.toStdString();
        // For these inputs the joined rows fall short of the input by at most four characters.
        EXPECT_GE(lines.join("").size(), input.join("").size() - 4);
    }
}

TEST_F(LineTableTest, DescriptionEndingInALineBreakHasNoEmptyLastRow) {
    add("1", "1", "един\nдва\n");
    // The trailing line break adds no third row.
    EXPECT_EQ(table.dataRows(), 2);
    add("1", "1", "");
    // An empty description still takes a row, numbered 2 at row 4.
    EXPECT_EQ(table.cell(4, InvoiceLine::Description), "");
    EXPECT_EQ(table.cell(4, InvoiceLine::Number), "2");
}

}  // namespace
