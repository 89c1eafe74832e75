#include "core/document/ComposeDocument.h"
#include "core/document/DocumentJson.h"
#include "core/document/FieldEditing.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/exports/EInvoiceData.h"
#include "core/invoice/ArticleEntry.h"
#include "core/platform/AppError.h"
#include "core/record/IssueDocument.h"
#include "core/record/IssuedDocument.h"
#include "core/record/NumberCommit.h"
#include "core/registers/RegisterTable.h"
#include "registers/StartFolder.h"
#include "support/FileBytes.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <utility>

namespace {

using F = DocumentField;

// The medium's registers with an own firm at invoice 41.
void addFirm(const StartFolder& folder) {
    folder.exec("Firm.db",
                "UPDATE \"Firm\" SET \"ДОСТАВЧИК\" = ?, \"МОЛ\" = ?, \"Фактура №\" = ?, "
                "\"Проформа №\" = ?",
                {"Квилмар ООД", "Иван Петров", "0000000041", "0000000007"});
}

// A run that makes invoices with VAT at 20 %.
void makeInvoices(InvoiceRun& run) {
    run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
    BuildCaptionRows(run.table(), run.table().currencyCode);
    SetVatRate(run.table(), "20");
}

// A run over a start folder with the medium's registers, an own firm at invoice 41 and a bank.
class DocumentModel : public ::testing::Test {
protected:
    DocumentModel() {
        addFirm(folder);
        folder.exec("Details.db", "INSERT INTO Details VALUES (?, ?, ?)",
                    {"Банка ДСК", "BG80STSA93000012345678", "STSABGSF"});
        makeInvoices(run);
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
    EXPECT_TRUE(run.composed());
    EXPECT_EQ(d.number, "0000000042");
    EXPECT_EQ(run.counterRead(), "0000000041");
    EXPECT_FALSE(run.numberIssued());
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

    // Beneath the page, the same invoice as values.
    const InvoiceFacts& f = d.facts;
    EXPECT_EQ(f.kind, InvoiceFacts::Kind::Invoice);
    EXPECT_EQ(f.number, "0000000042");
    for (const QDate& date : {f.issueDate, f.taxEventDate, f.paymentDueDate})
        EXPECT_EQ(date, QDate(2007, 3, 14));
    const InvoiceTotals& t = f.totals;
    const QList<Amount> totals{t.netHome,    t.vatHome,    t.payableHome,
                               t.netForeign, t.vatForeign, t.payableForeign};
    const QList<Amount> worked{Amount::read("37.50"), Amount::read("7.50"), Amount::read("45"),
                               Amount::read("19.17"), Amount::read("3.83"), Amount::read("23")};
    EXPECT_EQ(totals, worked);
    EXPECT_EQ(f.vatRate, Amount::read("20"));
    EXPECT_TRUE(f.ground.isNone());
    EXPECT_EQ(f.homeCurrency, "BGL");
    EXPECT_EQ(f.foreignCurrency, "EUR");
    EXPECT_EQ(f.seller.name, "Квилмар ООД");
    EXPECT_EQ(f.seller.signature, "Иван Петров");
    EXPECT_EQ(f.bank.iban, "BG80STSA93000012345678");
    // The dotted lines of the page are no value.
    EXPECT_EQ(f.buyer.name, "");
    EXPECT_EQ(f.payment.kind, PaymentWay::Kind::None);
    ASSERT_EQ(f.articles.size(), 1);
    const InvoiceArticle& a = f.articles[0];
    EXPECT_EQ(QStringList({a.number, a.description, a.measure, a.quantity, a.unitPrice,
                           a.unitPriceForeign}),
              QStringList({"1", "Стока", "бр.", "1", "37.50", "19.17"}));
    EXPECT_EQ(a.value, Amount::read("37.50"));
    EXPECT_EQ(a.valueForeign, Amount::read("19.17"));

    // The record keeps the facts beside the texts, in a form that names its format; a later
    // format is refused rather than read wrong.
    const QByteArray json = DocumentJson::write(d);
    EXPECT_TRUE(DocumentJson::read(json, "test").facts == f);
    QByteArray later = json;
    later.replace("\"format\":2", "\"format\":3");
    ASSERT_NE(later, json);
    EXPECT_THROW(DocumentJson::read(later, "test"), AppError);
}

// A value cell typed over by hand into words stays on the page as typed; the e-invoice refuses
// the document and names the row, and the ledger's totals are the table's own.
TEST_F(DocumentModel, AValueTypedOverInWordsStaysTextAndTheEInvoiceNamesItsRow) {
    ArticleEntry e;
    e.description = "Стока";
    e.quantity = "1";
    e.unitPrice = "37.50";
    AddArticle(run.table(), e);
    ASSERT_TRUE(run.table().setData(run.table().index(2, InvoiceLine::Value), "по договор"));
    ComposeDocument(run, "14.03.2026", dialogs);

    const Document& d = run.document();
    EXPECT_EQ(d.articleRows[2][InvoiceLine::Value], "по договор");
    EXPECT_EQ(d.facts.articles.value(0).unreadable, "по договор");
    EXPECT_EQ(d.facts.totals.payableHome, Amount::read("45"));
    IssuedDocument issued;
    issued.number = d.number;
    issued.issueDate = d.facts.issueDate;
    issued.document = d;
    // A buyer the export would take, so that the row is what it refuses.
    issued.document.facts.buyer.country = QStringLiteral("BG");
    try {
        EInvoiceData::read(issued);
        ADD_FAILURE() << "the e-invoice took a value that is no number";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Ред 1 на документ № 0000000042: \"по договор\" не е число.");
    }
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
    CommitNumber(run, {}, {}, dialogs);
    EXPECT_EQ(counter(), "0000000042");
    EXPECT_TRUE(run.numberIssued());
    CommitNumber(run, {}, {}, dialogs);  // a second print of the same document
    EXPECT_EQ(counter(), "0000000042");

    // A typo mended after the print: the new composition is a new document with the next number.
    ComposeDocument(run, "14.03.2007", dialogs);
    EXPECT_EQ(run.document().number, "0000000043");
    EXPECT_FALSE(run.numberIssued());
    CommitNumber(run, {}, {}, dialogs);
    EXPECT_EQ(counter(), "0000000043");

    // Another desk issued 44 and 45 after this composition read 43: 44 is refused, untouched.
    ComposeDocument(run, "14.03.2007", dialogs);
    folder.exec("Firm.db", "UPDATE Firm SET \"Фактура №\" = '0000000045'");
    try {
        CommitNumber(run, {}, {}, dialogs);
        FAIL() << "number 44 issued twice";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("0000000044")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("междувременно")) << e.message().toStdString();
    }
    EXPECT_EQ(counter(), "0000000045");
    EXPECT_FALSE(run.numberIssued());

    // A number typed below the counter was issued before: refused, and the counter stays.
    run.document().number = "0000000040";
    run.startNewDocument("0000000045");
    EXPECT_THROW(CommitNumber(run, {}, {}, dialogs), AppError);
    EXPECT_EQ(counter(), "0000000045");
}

// Two desks compose at once and both get 42; the one that prints second is told that another
// desk took the number and that composing again gives the next one, which it then gets.
TEST(TwoRuns, TheSecondDeskToPrintANumberIsToldAnotherDeskTookIt) {
    for (const StartFolder::Engine engine :
         {StartFolder::Engine::Files, StartFolder::Engine::Server}) {
        SCOPED_TRACE(engine == StartFolder::Engine::Server ? "server" : "files");
        StartFolder folder(engine);
        addFirm(folder);
        ScriptedDialogs dialogs;
        InvoiceRun first{folder.path()};
        InvoiceRun second{folder.path()};
        for (InvoiceRun* run : {&first, &second}) {
            makeInvoices(*run);
            ComposeDocument(*run, "14.03.2007", dialogs);
            ASSERT_EQ(run->document().number, "0000000042");
        }
        CommitNumber(first, {}, {}, dialogs);
        try {
            CommitNumber(second, {}, {}, dialogs);
            FAIL() << "number 42 issued twice";
        } catch (const AppError& e) {
            for (const char* told :
                 {"Номер 0000000042 вече е издаден междувременно, от друго "
                  "работно място",
                  "Документът не е отпечатан", "Следващият свободен номер е 0000000043",
                  "съставете документа отново"})
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(told)))
                    << told << "\n"
                    << e.message().toStdString();
        }
        EXPECT_FALSE(second.numberIssued());
        ComposeDocument(second, "14.03.2007", dialogs);
        EXPECT_EQ(second.document().number, "0000000043");
        CommitNumber(second, {}, {}, dialogs);
        EXPECT_EQ(folder.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\""),
                  QStringList{"0000000043"});
    }
}

TEST_F(DocumentModel, AnIssuedDocumentStaysAsRecordedAndANewOneStartsUnmarked) {
    folder.addCustomer("Клиент ЕООД", "123456789", "Пловдив");
    ComposeDocument(run, "14.03.2007", dialogs);
    run.document().setText(F::PrintMark, "Копие / Copy");
    CommitNumber(run, {}, {}, dialogs);
    const Document issued = run.document();

    // Every way the page could change after the number is issued is refused, naming the way
    // to mend it; nothing of the document changes.
    const auto customers = openRegister(Registers::Id::Customers);
    const std::function<void()> edits[] = {
        [&] { run.documentToEdit(); },
        [&] { run.setField(F::PaymentWay, "В брой"); },
        [&] { run.setLogo("picture"); },
        [&] { TakeRecord(Registers::Id::Customers, *customers, {}, run, dialogs); },
    };
    for (const auto& edit : edits) {
        try {
            edit();
            ADD_FAILURE() << "an issued document was changed";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("0000000042")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("кредитно или дебитно известие"));
        }
    }
    // The lists of the line table keep their choice for the next document only.
    run.setDocumentType("ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    run.setNoteType("Кредитно известие / Credit note");
    run.setGround("чл. 113, ал. 9");
    EXPECT_EQ(DocumentJson::write(run.document()), DocumentJson::write(issued));
    EXPECT_EQ(run.noteType(), "Кредитно известие / Credit note");

    // "Към фактурата" makes a new document: editable, unmarked, with the next number.
    run.setDocumentType("ФАКТУРА / INVOICE");
    ComposeDocument(run, "14.03.2007", dialogs);
    EXPECT_EQ(run.document().number, "0000000043");
    EXPECT_EQ(run.document().text(F::PrintMark), "Оригинал / Original");
    EXPECT_EQ(run.document().text(F::NoteKind), "Кредитно известие / Credit note");
    run.setField(F::PaymentWay, "В брой");
    EXPECT_EQ(run.document().text(F::PaymentWay), "В брой");
}

TEST_F(DocumentModel, TakesWriteTheDocumentAndTheLineTable) {
    folder.addCustomer("Клиент ЕООД", "123456789", "Пловдив");
    const auto customers = openRegister(Registers::Id::Customers);
    TakeRecord(Registers::Id::Customers, *customers, {}, run, dialogs);
    EXPECT_EQ(run.document().text(F::CustomerName), "Клиент ЕООД");
    EXPECT_EQ(run.document().text(F::CustomerId), "123456789");
    EXPECT_EQ(run.document().text(F::CustomerAddress), "Пловдив");

    // Goods: stock 10, three taken; then more than is left beside them; the rest of it. The
    // takes count what the document holds already and leave the stock as it is.
    folder.addGoods("7", "Болт", "бр.", "10", "2.50");
    const auto goods = openRegister(Registers::Id::Goods);
    const struct {
        const char* typed;
        int rows;
        QString message;
    } cases[] = {
        {"3", 3, {}},
        {"8", 3,
         "Няма толкова количество в наличност!\n\"Болт M8\": в наличност 10, от тях "
         "взети за документа 3."},
        {"7", 4, "Количеството на стоката е изчерпано!"},
    };
    for (const auto& c : cases) {
        const QStringList before = dialogs.messages();
        dialogs.expectInput(QString::fromUtf8(c.typed));
        if (!c.message.isEmpty())
            dialogs.expectMessage();
        TakeRecord(Registers::Id::Goods, *goods, "Болт M8", run, dialogs);
        EXPECT_EQ(stock(), "10") << c.typed;
        EXPECT_EQ(run.table().rows(), c.rows) << c.typed;
        EXPECT_EQ(dialogs.messages().mid(before.size()).value(0), c.message) << c.typed;
    }
    EXPECT_EQ(run.table().goodsTaken.size(), 2);
    EXPECT_EQ(run.table().cell(2, InvoiceLine::Description), "Болт M8");
    EXPECT_EQ(run.table().cell(2, InvoiceLine::Quantity), "3");
    EXPECT_EQ(run.table().cell(3, InvoiceLine::Quantity), "7");
    EXPECT_TRUE(dialogs.allAnswered());
}

// The stock equals what it was less what issued invoices sold: the first print of an invoice
// sells its goods with its number, a proforma or a note sells nothing, and a stock another desk
// sold meanwhile refuses the print with nothing written.
TEST_F(DocumentModel, OnlyTheFirstPrintOfAnInvoiceSellsItsGoods) {
    folder.addGoods("7", "Болт", "бр.", "10", "2.50");
    folder.addGoods("8", "Гайка", "бр.", "5", "1");
    const auto goods = openRegister(Registers::Id::Goods);
    const auto stocks = [&] {
        return folder.rows("stock.db", "SELECT \"К-во\" FROM stock ORDER BY rowid");
    };
    for (const auto& [recNo, typed] : {std::pair{1, "3"}, std::pair{2, "2"}, std::pair{1, "4"}}) {
        goods->setRecNo(recNo);
        dialogs.expectInput(typed);
        TakeRecord(Registers::Id::Goods, *goods, goods->text("Описание на стока/услуга"), run,
                   dialogs);
    }
    ASSERT_EQ(run.table().goodsTaken.size(), 3);

    const struct {
        const char* type;
        const char* note;
        QStringList after;
    } kinds[] = {
        {"ПРОФОРМА ФАКТУРА / PROFORMA INVOICE", "", {"10", "5"}},
        {"ФАКТУРА / INVOICE", "Кредитно известие / Credit note", {"10", "5"}},
        {"ФАКТУРА / INVOICE", "Дебитно известие / Debit note", {"10", "5"}},
        {"ФАКТУРА / INVOICE", "", {"3", "3"}},
    };
    for (const auto& k : kinds) {
        run.settings().setLine(DocumentSettings::DocumentType, k.type);
        run.settings().setLine(DocumentSettings::NoteType, k.note);
        ComposeDocument(run, "14.03.2007", dialogs);
        CommitNumber(run, {}, {}, dialogs);
        EXPECT_EQ(stocks(), k.after) << k.type << " " << k.note;
        CommitNumber(run, {}, {}, dialogs);  // its copy sells nothing more
        EXPECT_EQ(stocks(), k.after) << k.type << " " << k.note;
    }
    EXPECT_EQ(counter(), "0000000044");

    // Another desk sold nuts meanwhile: the invoice is refused naming them, and neither its
    // number, its record nor the bolts' stock is written.
    ComposeDocument(run, "14.03.2007", dialogs);
    folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '10' WHERE \"Пор. №\" = '7'");
    folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '1' WHERE \"Пор. №\" = '8'");
    try {
        CommitNumber(run, {}, {}, dialogs);
        FAIL() << "sold what was not there";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Няма толкова количество в наличност!\n\"Гайка\""))
            << e.message().toStdString();
    }
    EXPECT_EQ(stocks(), QStringList({"10", "1"}));
    EXPECT_EQ(counter(), "0000000044");
    EXPECT_FALSE(run.numberIssued());
    EXPECT_EQ(folder.rows("documents.db", "SELECT count(*) FROM documents"), QStringList{"4"});

    // A record moved in the register is found by its number and description; "Изчисти всичко"
    // leaves nothing to sell.
    folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '2' WHERE \"Пор. №\" = '8'");
    folder.exec("stock.db", "UPDATE stock SET rowid = rowid + 10");
    CommitNumber(run, {}, {}, dialogs);
    EXPECT_EQ(stocks(), QStringList({"3", "0"}));
    ClearAll(run.table());
    ComposeDocument(run, "14.03.2007", dialogs);
    EXPECT_TRUE(run.document().goodsTaken.isEmpty());
    CommitNumber(run, {}, {}, dialogs);
    EXPECT_EQ(counter(), "0000000046");
    EXPECT_TRUE(dialogs.allAnswered());
}

// Composed one after another in one run, as a desk makes them: each document's words spell
// its own total, whatever the total, and a table without articles has none.
TEST_F(DocumentModel, EveryTotalIsSpelledNeverTheWordsOfTheDocumentBefore) {
    const struct {
        const char* price;  // of one article; none for an empty table
        const char* words;
    } documents[] = {
        {"10", "дванадесет BGL\nsix and  0.13 EUR"},
        {"0.50", "нула и  0.60 BGL\nzero and  0.31 EUR"},
        {"", "............................................................................"},
        {"-0.50", "минус нула и  0.60 BGL\nminus zero and  0.31 EUR"},
    };
    for (const auto& doc : documents) {
        ClearAll(run.table());
        if (*doc.price) {
            ArticleEntry e;
            e.quantity = "1";
            e.unitPrice = doc.price;
            ASSERT_TRUE(AddArticle(run.table(), e).isEmpty());
        }
        ComposeDocument(run, "14.03.2007", dialogs);
        EXPECT_EQ(run.document().text(F::Words), doc.words) << doc.price;
    }
}

// The page prints a VAT number once, with its country's prefix, for either side.
TEST(DocumentVatNumber, IsShownOnceWithItsPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"BG123456789", "BG123456789"},
        {"123456789", "BG123456789"},
        {"DE123456789", "DE123456789"},
        {"-", "-"},
        {"", ""},
    };
    Document d;
    for (const auto& [typed, shown] : cases)
        for (const F field : {F::SupplierVatNumber, F::CustomerVatNumber}) {
            d.setText(field, typed);
            EXPECT_EQ(d.shownText(field), shown) << typed;
        }
    EXPECT_EQ(Document().shownText(F::SupplierVatNumber), "(Идент.Ном.)");
}

// The pictures a screen would capture, as plain bytes: the issue stores whatever it is given.
PagePictures somePictures() {
    return {QByteArray("bitmap"), QByteArray("pdf")};
}

TEST_F(DocumentModel, IssuesThroughTheModelOperationAloneWithATypedOutcome) {
    using Result = IssueOutcome::Result;
    folder.addGoods("8", "Гайка", "бр.", "5", "1");
    const auto goods = openRegister(Registers::Id::Goods);
    goods->setRecNo(1);
    dialogs.expectInput("2");
    TakeRecord(Registers::Id::Goods, *goods, goods->text("Описание на стока/услуга"), run, dialogs);
    const QString pictures = folder.path() + "/Pictures";
    const QString bitmap43 = pictures + "/EInvFirm1_0000000043_.bmp";
    const QString pdf43 = pictures + "/EInvFirm1_0000000043_.pdf";
    const auto documents = [&] {
        return folder.rows("documents.db", "SELECT count(*) FROM documents").value(0);
    };

    // No customer: refused before anything is marked or written.
    ComposeDocument(run, "14.03.2007", dialogs);
    IssueOutcome o = IssueDocument(run, kCopyMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Refused);
    EXPECT_TRUE(o.reason.contains("няма получател")) << o.reason.toStdString();
    EXPECT_EQ(run.document().text(F::PrintMark), Document::placeholder(F::PrintMark));

    // Issued: number, record, stock and pictures in one go.
    run.document().enter(F::CustomerName, "Клиент ЕООД");
    o = IssueDocument(run, kOriginalMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Issued);
    EXPECT_EQ(o.number, "0000000042");
    EXPECT_EQ(counter(), "0000000042");
    EXPECT_EQ(stock(), "3");
    EXPECT_EQ(documents(), "1");
    EXPECT_EQ(fileBytes(o.picturePath), "bitmap");
    // Its copy stores pictures and issues nothing more.
    o = IssueDocument(run, kCopyMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Reprinted);
    EXPECT_TRUE(o.picturePath.endsWith("EInvFirm1_0000000042_copy.bmp"));
    EXPECT_EQ(stock(), "3");
    EXPECT_EQ(documents(), "1");

    // The stock went meanwhile: refused by the record, nothing written, no picture left.
    ComposeDocument(run, "14.03.2007", dialogs);
    folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '1'");
    o = IssueDocument(run, kOriginalMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Refused);
    EXPECT_TRUE(o.reason.startsWith("Няма толкова количество в наличност!"))
        << o.reason.toStdString();
    EXPECT_FALSE(QFile::exists(bitmap43));
    EXPECT_EQ(counter(), "0000000042");

    // A picture that cannot be stored fails the issue and undoes it: the bitmap written
    // before is taken back and the number stays free.
    folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '5'");
    ASSERT_TRUE(QDir().mkpath(pdf43));
    o = IssueDocument(run, kOriginalMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Failed);
    EXPECT_TRUE(o.reason.endsWith("Документът не е отпечатан и номерът 0000000043 не е издаден."))
        << o.reason.toStdString();
    EXPECT_FALSE(QFile::exists(bitmap43));
    EXPECT_EQ(counter(), "0000000042");
    EXPECT_EQ(stock(), "5");
    EXPECT_EQ(documents(), "1");
    EXPECT_FALSE(run.numberIssued());

    ASSERT_TRUE(QDir(pdf43).removeRecursively());
    o = IssueDocument(run, kOriginalMark, pictures, somePictures, dialogs);
    EXPECT_EQ(o.result, Result::Issued);
    EXPECT_EQ(counter(), "0000000043");
    EXPECT_EQ(fileBytes(pdf43), "pdf");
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

// A date typed on the page is a real date in the page's form, or it is refused with a message
// and the field stays as it was: the two dates, the number line's date and the date of the
// invoice a note corrects.
TEST_F(DocumentModel, DatesOnThePageTakeOnlyARealDate) {
    Document& d = run.document();
    // The date an edit wrote beneath the page.
    const auto typedDate = [&](DocumentField field) {
        const InvoiceFacts& f = d.facts;
        return field == F::TaxEventDate  ? f.taxEventDate
               : field == F::PaymentDate ? f.paymentDueDate
               : field == F::NumberLine  ? f.issueDate
                                         : f.citedDate;
    };
    const auto plain = [&](DocumentField field) {
        return [&, field](const QString& date, bool refused) {
            dialogs.expectInput(date);
            if (refused)
                dialogs.expectMessage();
            FieldEditing::plainEdit(d, field, dialogs);
        };
    };
    const struct {
        const char* name;
        DocumentField field;
        // Asks for the date among the field's answers, `refused` when a message is to follow.
        std::function<void(const QString&, bool refused)> type;
    } fields[] = {
        {"tax event", F::TaxEventDate, plain(F::TaxEventDate)},
        {"payment", F::PaymentDate, plain(F::PaymentDate)},
        {"number line", F::NumberLine,
         [&](const QString& date, bool refused) {
             dialogs.expectInput("43");
             dialogs.expectInput(date);
             if (refused)
                 dialogs.expectMessage();
             FieldEditing::EditNumberLine(d, dialogs);
         }},
        {"note reference", F::NoteReference,
         [&](const QString& date, bool refused) {
             dialogs.expectInput(date);
             if (refused)
                 dialogs.expectMessage();
             else
                 dialogs.expectInput("42");
             FieldEditing::EditNoteReference(d, dialogs);
         }},
    };
    for (const auto& f : fields) {
        for (const char* bad : {"31.02.2026", "29.02.2025", "32.01.2026", "14/03/2026", "утре"}) {
            const QString before = d.text(f.field);
            const QString number = d.number;
            f.type(QString::fromUtf8(bad), true);
            EXPECT_EQ(d.text(f.field), before) << f.name << " " << bad;
            EXPECT_EQ(typedDate(f.field), QDate()) << f.name << " " << bad;
            EXPECT_EQ(d.number, number) << f.name << " " << bad;
            EXPECT_TRUE(dialogs.messages().back().contains(QString::fromUtf8(bad)));
        }
        const std::pair<const char*, QDate> goods[] = {{"29.02.2028", QDate(2028, 2, 29)},
                                                       {"1.3.2026", QDate(2026, 3, 1)},
                                                       {"14.03.26", QDate(2026, 3, 14)}};
        for (const auto& [good, date] : goods) {
            const qsizetype messages = dialogs.messages().size();
            f.type(QString::fromUtf8(good), false);
            EXPECT_EQ(typedDate(f.field), date) << f.name << " " << good;
            EXPECT_TRUE(d.text(f.field).contains(QString::fromUtf8(good))) << f.name << " " << good;
            EXPECT_EQ(dialogs.messages().size(), messages) << f.name << " " << good;
        }
    }
    EXPECT_EQ(d.number, "0000000043");
    EXPECT_TRUE(dialogs.allAnswered());
}

}  // namespace
