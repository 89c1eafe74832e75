/*
 * Tests taking a record from a register browser into the invoice: goods, customers, firms, bank
 * details and currencies. Each test fills a register through the fixture's folder, opens that
 * register in form4 and clicks SpeedButton2. It then checks the scripted dialogs, the labels
 * written to the page, the state kept in run and the rows still stored. Every dialog a click may
 * show is queued on dialogs before the click, and allAnswered or the counts confirm that each one
 * was used.
 */
#include "BrowserFixture.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/LineTable.h"
#include "support/Child.h"
#include "support/Printers.h"

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kStock = QStringLiteral("stock.db");
// The refusal texts are compared in full, so any change in the program's wording fails these
// tests.
const QString kNotEnough = QStringLiteral("Няма толкова количество в наличност!");
const QString kExhausted = QStringLiteral("Количеството на стоката е изчерпано!");
const QString kFillQuantity = QStringLiteral("Попълнете коректно КОЛИЧЕСТВОТО на стоката");
// The %1 receives the quantity as typed, for example "-2".
const QString kNotPositive =
    QStringLiteral("Количеството трябва да е по-голямо от нула, а не \"%1\".");
const QString kFullTable = QStringLiteral("Не могат да бъдат въведени повече от 25 артикула!");

using TakeRecordTest = BrowserFixture;

// One goods case; the char16_t strings are turned into QString inside the loop.
struct GoodsCase {
    const char16_t* stock;
    bool asked;                     // the quantity dialog is shown
    std::optional<QString> answer;  // typed quantity; nothing for Cancel
    const char16_t* stockAfter;
    QStringList messages;
    const char16_t* articleQuantity;  // nullptr: no article added
    bool error = false;
};

// The take checks the quantity against the stock and removes nothing: the stock is sold by the
// first print of an invoice. A refusal is one message.
TEST_F(TakeRecordTest, GoodsCheckTheStockAndLeaveIt) {
    // Traced cases: a stock of 10 with answer 3 adds an article of 3 with no message, and a stock
    // of 5 with answer 5 adds it but warns that the stock is exhausted. A stock of "0" shows no
    // quantity dialog at all, while "0.00" still asks and is refused as not enough. A typed "abc"
    // raises an error dialog instead of a message.
    const GoodsCase cases[] = {
        {u"10", true, u"3"_qs, u"10", {}, u"3"},
        {u"2", true, u"2.5"_qs, u"2", {kNotEnough}, nullptr},
        {u"5", true, u"5"_qs, u"5", {kExhausted}, u"5"},
        {u"0", false, {}, u"0", {kExhausted}, nullptr},
        {u"4", true, std::nullopt, u"4", {kFillQuantity}, nullptr},
        {u"4", true, u"abc"_qs, u"4", {}, nullptr, true},
        {u"0.00", true, u"1"_qs, u"0.00", {kNotEnough}, nullptr},
        {u"1.5", true, u"0.25"_qs, u"1.5", {}, u"0.25"},
        {u"4", true, u"-2"_qs, u"4", {kNotPositive.arg("-2")}, nullptr},
        {u"4", true, u"0"_qs, u"4", {kNotPositive.arg("0")}, nullptr},
    };
    // Each case empties the stock and the invoice table and resets the entry, so no case sees
    // another's leftovers.
    for (const GoodsCase& c : cases) {
        const QString stock = QString::fromUtf16(c.stock);
        SCOPED_TRACE(stock.toStdString() + " / " + c.answer.value_or(u"Cancel"_qs).toStdString());
        // Leaving exactly one stock row lets the check after the click compare a one-element list.
        folder.exec(kStock, QStringLiteral("DELETE FROM stock"));
        // The newline in the description becomes two table lines, as checked below.
        folder.addGoods(QStringLiteral("A-7"), QStringLiteral("Болт M6\nпоцинкован"),
                        QStringLiteral("бр."), stock, QStringLiteral("0.5"));
        ClearAll(form1->table());
        run->setEntry(ArticleEntry{});
        form4->openGoods();

        // The take asks and tells through the dialogs the program gave it.
        const std::size_t seen = dialogs.shown().size();
        const qsizetype told = dialogs.messages().size();
        if (c.asked)
            dialogs.expectInput(c.answer);
        if (c.error)
            dialogs.expectError();
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            dialogs.expectMessage();
        child<QToolButton>(form4, "SpeedButton2")->click();

        QStringList firstLines;
        // Only each message's first line is compared with the expected texts.
        for (const QString& message : dialogs.messages().mid(told))
            firstLines << message.section(u'\n', 0, 0);
        EXPECT_EQ(firstLines, c.messages);
        EXPECT_TRUE(dialogs.allAnswered());
        if (c.asked) {
            // Index seen is the first dialog this click showed, which must be the quantity prompt
            // with the preset value 1.
            ASSERT_GT(dialogs.shown().size(), seen);
            const ScriptedDialogs::Shown& asked = dialogs.shown()[seen];
            EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::Input);
            EXPECT_EQ(asked.title, QString());
            EXPECT_EQ(asked.text, u"Въведете количество за избраната стока:");
            EXPECT_EQ(asked.preset, u"1");
        }
        // Both the browser's grid and the stored row keep the original quantity, since taking
        // sells nothing.
        EXPECT_EQ(form4->table().text(QStringLiteral("К-во")), QString::fromUtf16(c.stockAfter));
        EXPECT_EQ(folder.rows(kStock, QStringLiteral("SELECT \"К-во\" FROM stock")),
                  QStringList{QString::fromUtf16(c.stockAfter)});

        const LineTable& lines = form1->table();
        if (c.articleQuantity) {
            // Data rows start at index 2, because rows 0 and 1 hold the column captions checked in
            // the currency test.
            ASSERT_EQ(lines.dataRows(), 2);  // the description's two lines
            EXPECT_EQ(lines.cell(2, InvoiceLine::Description), u"Болт M6");
            EXPECT_EQ(lines.cell(3, InvoiceLine::Description), u"поцинкован");
            EXPECT_EQ(lines.cell(2, InvoiceLine::Measure), u"бр.");
            EXPECT_EQ(lines.cell(2, InvoiceLine::Quantity), QString::fromUtf16(c.articleQuantity));
            // The stored price "0.5" appears with two decimals.
            EXPECT_EQ(lines.cell(2, InvoiceLine::UnitPrice), u"0.50");
        } else {
            EXPECT_EQ(lines.dataRows(), 0);
        }
        // A typed quantity that is not a number stops the take with the entry still filled;
        // a zero stock leaves the entry untouched.
        const ArticleEntry entry = run->entry();
        if (c.error) {
            EXPECT_EQ(entry.partNumber, u"A-7");
            EXPECT_EQ(entry.measure, u"бр.");
            EXPECT_EQ(entry.unitPrice, u"0.5");
            EXPECT_EQ(entry.quantity, ArticleEntry::kQuantityPlaceholder);
        } else {
            // Every case that is not an error leaves the part number at its placeholder.
            EXPECT_EQ(entry.partNumber, ArticleEntry::kPartNumberPlaceholder);
        }
    }
}

TEST_F(TakeRecordTest, GoodsAreRefusedBeforeTheStockChangesWhenTheTableIsFull) {
    // The table is filled to its article limit before the stock is even opened.
    for (int i = 0; i < LineTable::kMaxDataRowsForArticle; ++i) {
        ArticleEntry e;
        e.quantity = QStringLiteral("1");
        e.unitPrice = QStringLiteral("2");
        AddArticle(form1->table(), e);
    }
    folder.addGoods(QStringLiteral("A-7"), QStringLiteral("Болт"), QStringLiteral("бр."),
                    QStringLiteral("10"), QStringLiteral("0.5"));
    form4->openGoods();
    // Only one message is expected and no quantity prompt, so the full table is refused before
    // anything is asked.
    dialogs.expectMessage();
    child<QToolButton>(form4, "SpeedButton2")->click();
    EXPECT_EQ(dialogs.messages(), QStringList{kFullTable});
    EXPECT_EQ(form4->table().text(QStringLiteral("К-во")), u"10");
    EXPECT_EQ(form1->table().dataRows(), 25);
    EXPECT_EQ(run->entry().partNumber, ArticleEntry::kPartNumberPlaceholder);
}

TEST_F(TakeRecordTest, ACustomerFillsTheCustomerBlockAndTheRecipientLine) {
    // Twelve values in the customer table's column order; the country is stored in lower case as
    // "bg".
    folder.exec(
        QStringLiteral("customer.db"),
        QStringLiteral("INSERT INTO customer VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {u"Вега ООД"_qs, u"Vega Ltd"_qs, u"123456789"_qs, u"BG123456789"_qs,
         u"София, ул. Роза 1"_qs, u"Sofia, 1 Roza St"_qs, u"Иван Петров"_qs, u"Ivan Petrov"_qs,
         u"bg"_qs, u"office@vega.bg"_qs, u"0088:5790000435951"_qs, u"ПОР-7"_qs});
    form4->openCustomers();
    child<QToolButton>(form4, "SpeedButton2")->click();
    // One value can feed two labels: the contact name fills Label30 and Label35, and its Latin
    // form fills Label67 and Label71.
    const QList<QPair<QString, QString>> expected{
        {u"Label33"_qs, u"Вега ООД"_qs},    {u"Label65"_qs, u"123456789"_qs},
        {u"Label34"_qs, u"BG123456789"_qs}, {u"Label29"_qs, u"София, ул. Роза 1"_qs},
        {u"Label30"_qs, u"Иван Петров"_qs}, {u"Label35"_qs, u"Иван Петров"_qs},
        {u"Label23"_qs, u"Vega Ltd"_qs},    {u"Label26"_qs, u"Sofia, 1 Roza St"_qs},
        {u"Label67"_qs, u"Ivan Petrov"_qs}, {u"Label71"_qs, u"Ivan Petrov"_qs},
    };
    EXPECT_EQ(page.labels, expected);
    // Taking a customer leaves the browser open.
    EXPECT_TRUE(form4->isVisible());
    // What the page does not print goes with the document for the e-invoice and the mail.
    const InvoiceFacts& facts = run->document().facts;
    // The country is stored as "bg" but reaches the facts as "BG".
    EXPECT_EQ(facts.buyer.country, u"BG");
    EXPECT_EQ(facts.buyer.email, u"office@vega.bg");
    EXPECT_EQ(facts.buyer.electronicAddress, u"0088:5790000435951");
    EXPECT_EQ(facts.buyerReference, u"ПОР-7");
}

TEST_F(TakeRecordTest, AMissingFieldStopsTheTakeAfterTheLabelsBeforeIt) {
    // The table is replaced by a three-column one that lacks most fields the take reads.
    folder.exec(QStringLiteral("customer.db"), QStringLiteral("DROP TABLE customer"));
    folder.exec(QStringLiteral("customer.db"),
                QStringLiteral("CREATE TABLE customer (\"Фирма\" TEXT, \"Идент №\" TEXT, "
                               "\"Телефон\" TEXT)"));
    folder.exec(QStringLiteral("customer.db"),
                QStringLiteral("INSERT INTO customer VALUES ('Вега', '42', '555')"));
    form4->openCustomers();
    // The fields the customers' register got since are added to it as it opens.
    EXPECT_EQ(form4->table().fieldNames(),
              (QStringList{u"Фирма"_qs, u"Идент №"_qs, u"Телефон"_qs, u"Държава"_qs, u"Имейл"_qs,
                           u"Електронен адрес"_qs, u"Референция"_qs}));
    dialogs.expectError();
    child<QToolButton>(form4, "SpeedButton2")->click();
    // The take stops at the first field it cannot find and names it in the error.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(u"\"ИН по ЗДДС\""))
        << dialogs.errors().first().toStdString();
    // Only the labels filled before the missing field are written: Label33 and Label65, not
    // Label34.
    EXPECT_EQ(page.labels, (QList<QPair<QString, QString>>{{u"Label33"_qs, u"Вега"_qs},
                                                           {u"Label65"_qs, u"42"_qs}}));
}

TEST_F(TakeRecordTest, AFirmFillsTheSupplierBlockAndBecomesTheRememberedFirm) {
    // A 40 by 20 red image is saved as BMP bytes and stored as the logo value.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    // Sixteen values in column order; the logo bytes are the eleventh.
    folder.exec(
        QStringLiteral("Firm.db"),
        QStringLiteral("INSERT INTO Firm VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?)"),
        {u"Квилмар"_qs, u"ЕООД"_qs, u"Пловдив"_qs, u"ул. Лале 3"_qs, u"Мария Иванова"_qs,
         u"Maria Ivanova"_qs, u"BG200300400"_qs, u"200300400"_qs, u"Пловдив"_qs, u"Plovdiv"_qs,
         bitmap, u"0000000012"_qs, u"0000000003"_qs, u"BG"_qs, u"office@kvilmar.bg"_qs, QString()});
    form4->openFirmProfile();
    // Record 2 is the firm just inserted; record 1 is the one already in the register.
    form4->table().setRecNo(2);
    child<QToolButton>(form4, "SpeedButton2")->click();

    EXPECT_EQ(run->firmRecNo, 2);
    // logoWrites counts every write to the page's logo, so the second take below brings it to 2.
    ASSERT_EQ(page.logoWrites, 1);
    EXPECT_EQ(page.logo.size(), QSize(40, 20));
    EXPECT_EQ(page.logo.pixelColor(5, 5), QColor(Qt::red));
    const QList<QPair<QString, QString>> expected{
        {u"Label46"_qs, u"Квилмар"_qs},       {u"Label63"_qs, u"ЕООД"_qs},
        {u"Label47"_qs, u"Пловдив"_qs},       {u"Label54"_qs, u"ул. Лале 3"_qs},
        {u"Label49"_qs, u"Мария Иванова"_qs}, {u"Label11"_qs, u"BG200300400"_qs},
        {u"Label10"_qs, u"200300400"_qs},     {u"Label16"_qs, u"Пловдив"_qs},
        {u"Label70"_qs, u"Plovdiv"_qs},       {u"Label52"_qs, u"Мария Иванова"_qs},
        {u"Label68"_qs, u"Maria Ivanova"_qs}, {u"Label72"_qs, u"Maria Ivanova"_qs},
    };
    EXPECT_EQ(page.labels, expected);

    // The first firm has no logo: taking it empties the page's logo.
    form4->table().setRecNo(1);
    child<QToolButton>(form4, "SpeedButton2")->click();
    EXPECT_EQ(run->firmRecNo, 1);
    EXPECT_EQ(page.logoWrites, 2);
    EXPECT_TRUE(page.logo.isNull());
}

TEST_F(TakeRecordTest, BankDetailsFillThePaymentBlockAndAreRememberedForTheNextOpening) {
    // Two banks with the same account are inserted; last() then selects the second.
    for (const char16_t* bank : {u"Първа банка", u"Втора банка"})
        folder.exec(QStringLiteral("Details.db"),
                    QStringLiteral("INSERT INTO Details VALUES (?, ?, ?)"),
                    {QString::fromUtf16(bank), u"BG80BNBG96611020345678"_qs, u"BNBGBGSD"_qs});
    form4->openBankDetails();
    form4->table().last();
    child<QToolButton>(form4, "SpeedButton2")->click();
    EXPECT_EQ(run->bankRecNo, 2);
    EXPECT_EQ(page.labels,
              (QList<QPair<QString, QString>>{{u"Label38"_qs, u"Втора банка"_qs},
                                              {u"Label39"_qs, u"BG80BNBG96611020345678"_qs},
                                              {u"Label53"_qs, u"BNBGBGSD"_qs}}));
    // Switching to another register and back restores record 2 from the remembered bankRecNo.
    form4->openCustomers();
    form4->openBankDetails();
    EXPECT_EQ(form4->table().recNo(), 2);
}

TEST_F(TakeRecordTest, TakingFromAnEmptyRegisterStoresAnEmptyRecordFirst) {
    form4->openBankDetails();
    // The seeded Details register starts empty.
    ASSERT_TRUE(form4->table().isEmpty());
    child<QToolButton>(form4, "SpeedButton2")->click();
    // The take inserts one empty record and takes it as record 1, still writing all three labels.
    EXPECT_EQ(
        folder.rows(QStringLiteral("Details.db"), QStringLiteral("SELECT count(*) FROM Details")),
        QStringList{u"1"_qs});
    EXPECT_EQ(run->bankRecNo, 1);
    EXPECT_EQ(page.labels.size(), 3);
}

TEST_F(TakeRecordTest, ACurrencyIsRefusedWhileArticlesAreListedAndRenamesTheColumnsAfter) {
    ArticleEntry e;
    e.quantity = QStringLiteral("2");
    e.unitPrice = QStringLiteral("10");
    AddArticle(form1->table(), e);
    // The totals are copied before the refused take so they can be compared afterwards.
    const LineTable::Totals totals = form1->table().totals;
    // Four rows follow the two seeded currencies: record 3 is USD, 4 has an empty code, 5 has a
    // zero rate and 6 has a rate that is not a number.
    folder.exec(QStringLiteral("currency.db"),
                QStringLiteral("INSERT INTO currency VALUES ('USD', '1.8'), ('', '2'), "
                               "('XXX', '0'), ('YYY', 'abc')"));
    // The medium's register holds the euro and the lev; the rows added follow them.
    form4->openCurrencies();
    form4->table().setRecNo(3);

    // Euro figures must never stand under a new code: the table and its totals stay whole.
    LineTable& lines = form1->table();
    // The refusal's error names the clear-all action the user has to run first.
    dialogs.expectError();
    child<QToolButton>(form4, "SpeedButton2")->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains("\"Изчисти всичко\""));
    EXPECT_EQ(lines.currencyCode, u"EUR");
    // Three rows: the two caption rows plus the one article.
    EXPECT_EQ(lines.rows(), 3);
    EXPECT_EQ(lines.cell(2, InvoiceLine::Value), u"20.00");
    EXPECT_EQ(lines.cell(0, InvoiceLine::UnitPriceForeign), u"Ед. цена EUR");
    EXPECT_EQ(lines.totals, totals);

    // Clear1 empties the table, so the same USD record is then accepted.
    child<QAction>(form1, "Clear1")->trigger();
    child<QToolButton>(form4, "SpeedButton2")->click();
    EXPECT_EQ(lines.currencyCode, u"USD");
    EXPECT_DOUBLE_EQ(lines.exchangeRate, 1.8);
    // Only the two caption rows remain after the clear.
    EXPECT_EQ(lines.rows(), 2);
    EXPECT_EQ(lines.cell(0, InvoiceLine::UnitPriceForeign), u"Ед. цена USD");
    EXPECT_EQ(lines.cell(1, InvoiceLine::ValueForeign), u"Total USD");
    // The home-currency caption still reads BGL after the switch to USD.
    EXPECT_EQ(lines.cell(0, InvoiceLine::Value), u"Стойност BGL");
    EXPECT_EQ(lines.totals.text(lines.totals.payableHome), u"0");

    // An empty code keeps the blank after the captions' words.
    form4->table().setRecNo(4);
    child<QToolButton>(form4, "SpeedButton2")->click();
    EXPECT_EQ(lines.cell(0, InvoiceLine::UnitPriceForeign), u"Ед. цена ");
    EXPECT_EQ(lines.cell(0, InvoiceLine::ValueForeign), u"Стойност ");
    EXPECT_EQ(lines.cell(1, InvoiceLine::UnitPriceForeign), u"Unit Price ");
    EXPECT_EQ(lines.cell(1, InvoiceLine::ValueForeign), u"Total ");

    // A zero rate or one that is no number is refused before anything changes.
    for (int recNo : {5, 6}) {
        form4->table().setRecNo(recNo);
        dialogs.expectError();
        child<QToolButton>(form4, "SpeedButton2")->click();
        EXPECT_EQ(lines.currencyCode, u"");
        EXPECT_DOUBLE_EQ(lines.exchangeRate, 2);
        EXPECT_EQ(lines.cell(0, InvoiceLine::UnitPriceForeign), u"Ед. цена ");
    }
    // Three errors: the refusal while articles were listed, plus one each for records 5 and 6.
    EXPECT_EQ(dialogs.errors().size(), 3);
}

}  // namespace
