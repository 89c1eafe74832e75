#include "document/ComposeDocument.h"
#include "document/FieldEditing.h"
#include "document/InvoiceRun.h"
#include "document/TakeRecord.h"
#include "invoice/ArticleEntry.h"
#include "platform/AppError.h"
#include "print/NumberCommit.h"
#include "registers/RegisterTable.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using F = DocumentField;

// A run over a start folder with the medium's registers, an own firm at invoice 41 and a bank.
class DocumentModel : public ::testing::Test {
protected:
    DocumentModel() {
        folder.exec("Firm.db",
                    "UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"МОЛ\" = ?, \"Фактура №\" = ?, "
                    "\"Проформа №\" = ?",
                    {"Квилмар ООД", "Иван Петров", "0000000041", "0000000007"});
        folder.exec("Details.db", "INSERT INTO Details VALUES (?, ?, ?)",
                    {"Банка ДСК", "BG80STSA93000012345678", "STSABGSF"});
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        BuildCaptionRows(run.table(), run.table().currencyCode);
        SetVatRate(run.table(), "20");
    }

    std::unique_ptr<RegisterTable> openRegister(Registers::Id id) {
        auto table = std::make_unique<RegisterTable>();
        table->open(run.registerFolder(), Registers::info(id).fileName);
        return table;
    }
    QString counter() const {
        return folder.rows("Firm.db", "SELECT \"Фактура №\" FROM Firm").value(0);
    }
    QString stock() const { return folder.rows("stock.db", "SELECT \"К-во\" FROM stock").value(0); }

    StartFolder folder;
    ScriptedDialogs dialogs;
    InvoiceRun run{folder.path()};
};

TEST_F(DocumentModel, ComposesTheWorkedExampleWithoutAScreen) {
    ArticleEntry e;
    e.description = "Стока";
    e.measure = "бр.";
    e.quantity = "1";
    e.unitPrice = "37.50";
    ASSERT_TRUE(AddArticle(run.table(), e).isEmpty());

    ComposeDocument(run, "14.03.2007", dialogs);

    const Document& d = run.document();
    EXPECT_TRUE(run.composed);
    EXPECT_EQ(d.number, "0000000042");
    EXPECT_EQ(run.counterRead, "0000000041");
    EXPECT_FALSE(run.numberIssued);
    EXPECT_EQ(d.text(F::NumberLine), "№ 0000000042 / Дата(Date): 14.03.2007");
    EXPECT_EQ(d.text(F::TaxEventDate), "14.03.2007");
    EXPECT_EQ(d.text(F::PaymentDate), "14.03.2007");
    EXPECT_EQ(d.text(F::Title), "ФАКТУРА / INVOICE");
    EXPECT_EQ(d.text(F::NetHome), "37.50");
    EXPECT_EQ(d.text(F::VatHome), "7.50");
    EXPECT_EQ(d.text(F::PayableHome), "45.00");
    EXPECT_EQ(d.text(F::PayableForeign), "23.00");
    EXPECT_EQ(d.shownText(F::PayableHome), "45.00 BGL");
    EXPECT_EQ(d.shownText(F::PayableForeign), "23.00 EUR");
    EXPECT_EQ(d.text(F::VatCaption), "Данъчна ставка 20%\nразмер на данъка\nVAT 20%\nTotal VAT");
    EXPECT_EQ(d.text(F::Words), "четиридесет и пет BGL\ntwenty three EUR");
    EXPECT_EQ(d.linesAdded, QList<DocumentField>{F::Words});
    EXPECT_EQ(d.text(F::SupplierName), "Квилмар ООД");
    EXPECT_EQ(d.text(F::Issuer), "Иван Петров");
    EXPECT_EQ(d.text(F::Bank), "Банка ДСК");
    EXPECT_EQ(d.text(F::Iban), "BG80STSA93000012345678");
    ASSERT_EQ(d.articleRows.size(), 3);
    EXPECT_EQ(d.articleRows[2][InvoiceLine::Value], "37.50");
    EXPECT_FALSE(d.noteShown);
    // Composition reads the counter; only a print issues the number.
    EXPECT_EQ(counter(), "0000000041");
}

TEST_F(DocumentModel, ACreditNoteShowsItsTableAndAProformaTakesItsOwnCounter) {
    run.settings().setLine(DocumentSettings::NoteType, "Кредитно известие / Credit note");
    ComposeDocument(run, "01.01.2027", dialogs);
    EXPECT_TRUE(run.document().noteShown);
    EXPECT_EQ(run.document().noteCell(1, 0), "Кредит с/ка");
    EXPECT_EQ(run.document().noteCell(2, 1), "Sum");

    run.settings().setLine(DocumentSettings::DocumentType, "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    ComposeDocument(run, "01.01.2027", dialogs);
    EXPECT_EQ(run.document().number, "0000000008");
}

TEST_F(DocumentModel, NumberIsIssuedOncePerCompositionAndNeverTwice) {
    ComposeDocument(run, "14.03.2007", dialogs);
    CommitNumber(run, {}, {});
    EXPECT_EQ(counter(), "0000000042");
    EXPECT_TRUE(run.numberIssued);
    CommitNumber(run, {}, {});  // a second print of the same document
    EXPECT_EQ(counter(), "0000000042");

    // A typo mended after the print: the new composition is a new document with the next number.
    ComposeDocument(run, "14.03.2007", dialogs);
    EXPECT_EQ(run.document().number, "0000000043");
    EXPECT_FALSE(run.numberIssued);
    CommitNumber(run, {}, {});
    EXPECT_EQ(counter(), "0000000043");

    // Another desk issued 44 and 45 after this composition read 43: 44 is refused, untouched.
    ComposeDocument(run, "14.03.2007", dialogs);
    folder.exec("Firm.db", "UPDATE Firm SET \"Фактура №\" = '0000000045'");
    try {
        CommitNumber(run, {}, {});
        FAIL() << "number 44 issued twice";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("0000000044")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("междувременно")) << e.message().toStdString();
    }
    EXPECT_EQ(counter(), "0000000045");
    EXPECT_FALSE(run.numberIssued);

    // A number typed below the counter was issued before: refused, and the counter stays.
    run.document().number = "0000000040";
    run.counterRead = "0000000045";
    EXPECT_THROW(CommitNumber(run, {}, {}), AppError);
    EXPECT_EQ(counter(), "0000000045");
}

TEST_F(DocumentModel, TakesWriteTheDocumentAndTheLineTable) {
    folder.addCustomer("Клиент ЕООД", "123456789", "Пловдив");
    const auto customers = openRegister(Registers::Id::Customers);
    ArticleEntry entry;
    TakeRecord(Registers::Id::Customers, *customers, {}, run, entry, dialogs);
    EXPECT_EQ(run.document().text(F::CustomerName), "Клиент ЕООД");
    EXPECT_EQ(run.document().text(F::CustomerId), "123456789");
    EXPECT_EQ(run.document().text(F::CustomerAddress), "Пловдив");

    // Goods: stock 10, three taken; then more than is left; the last of it.
    folder.addGoods("7", "Болт", "бр.", "10", "2.50");
    const auto goods = openRegister(Registers::Id::Goods);
    const struct {
        const char* typed;
        const char* stockAfter;
        int rows;
        QStringList messages;
    } cases[] = {
        {"3", "7", 3, {}},
        {"8", "7", 3, {"Няма толкова количество в наличност!"}},
        {"7", "0", 4, {"Количеството на стоката е изчерпано!"}},
    };
    for (const auto& c : cases) {
        const qsizetype before = dialogs.messages().size();
        dialogs.expectInput(QString::fromUtf8(c.typed));
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            dialogs.expectMessage();
        // After a refusal the entry holds its placeholder quantity: no article is added.
        if (c.messages.value(0).startsWith("Няма"))
            dialogs.expectMessage();
        TakeRecord(Registers::Id::Goods, *goods, "Болт M8", run, entry, dialogs);
        EXPECT_EQ(stock(), c.stockAfter) << c.typed;
        EXPECT_EQ(run.table().rows(), c.rows) << c.typed;
        EXPECT_EQ(dialogs.messages().mid(before).value(0), c.messages.value(0)) << c.typed;
    }
    EXPECT_EQ(run.table().cell(2, InvoiceLine::Description), "Болт M8");
    EXPECT_EQ(run.table().cell(2, InvoiceLine::Quantity), "3");
    EXPECT_EQ(run.table().cell(3, InvoiceLine::Quantity), "7");
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DocumentModel, NumberLineTakesOnlyAWholeNumber) {
    for (const char* bad : {"15/2026", "42-А", "../7"}) {
        dialogs.expectInput(QString::fromUtf8(bad));
        dialogs.expectMessage();
        FieldEditing::EditNumberLine(run.document(), dialogs);
        EXPECT_EQ(run.document().number, "0") << bad;
        EXPECT_EQ(run.document().text(F::NumberLine), Document::placeholder(F::NumberLine));
        EXPECT_TRUE(dialogs.messages().back().contains(QString::fromUtf8(bad)));
    }
    dialogs.expectInput("42");
    dialogs.expectInput("14.03.2007");
    FieldEditing::EditNumberLine(run.document(), dialogs);
    EXPECT_EQ(run.document().number, "0000000042");
    EXPECT_EQ(run.document().text(F::NumberLine), "№ 0000000042 / Дата(Date): 14.03.2007");
}

}  // namespace
