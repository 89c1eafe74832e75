// The road of one document through the whole program, driven as a person drives it: the menu's
// tiles, the register browser's rows and "Добави", the line table screen's lists, the page's
// fields and the print dialog's buttons, with every dialog answered by script. The expected
// amounts are worked out by hand in the comments beside them.

#include "RoadData.h"

#include "core/platform/Dialogs.h"
#include "core/platform/LineFile.h"
#include "core/registers/SeedRegisters.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TodaySpan.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using namespace road;

class Road : public ::testing::Test {
protected:
    Road() {
        seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
        QDir(install.path()).mkdir("DB");
        addRecords(dbFolder(), "currency.db", kCurrencies);
        addRecords(dbFolder(), "customer.db", kCustomers);
        addRecords(dbFolder(), "stock.db", kGoods);
        addRecords(dbFolder(), "Details.db", kBanks);
        addRecords(dbFolder(), "Firm.db", {firm(kFirmA), firm(kFirmB)});
    }

    QString dbFolder() const { return QDir(start.path()).filePath("DB"); }
    QString stored(const QString& name) const {
        return QDir(install.path()).filePath("DB/" + name);
    }
    DocumentPage* doc() const { return program->documentPage(); }
    QString page(const char* label) const {
        doc()->build();  // a field may be read before the page was first shown
        return doc()->findChild<PageLabel*>(QLatin1String(label))->text();
    }

    // Starts the program in the start folder, answering the VAT question, and shows the menu.
    void startRun(const std::optional<QString>& vat) {
        dialogs.expectInput(vat);
        program = std::make_unique<Program>(start.path(), install.path(), Dialogs::current(),
                                            Shell::current());
        program->lineTableWindow()->build();
        ASSERT_EQ(dialogs.shown().back().text, "ДДС");
        program->menu()->show();
    }

    // A register tile, a click on a row of the register it opened, then "Добави".
    void take(QToolButton* tile, int row) {
        QTest::mouseClick(tile, Qt::LeftButton);
        RegisterBrowser* browser = program->registerBrowser();
        ASSERT_TRUE(browser->isVisible());
        QTableView* grid = child<QTableView>(browser, "DBGrid1");
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(browser->table().recNo(), row + 1);
        QTest::mouseClick(child<QToolButton>(browser, "SpeedButton2"), Qt::LeftButton);
    }

    // From the start of a run to the composed page: the document's currency (a taken dollar, or
    // the euro chosen on the line table screen), the own firm when `firmRow` names one, the
    // customer, the three goods, the lists of the line table screen, "Към фактурата".
    void driveToThePage(bool euro, int firmRow, int documentType) {
        // The lev's roads start in a folder from before the euro, whose settings have four lines.
        if (!euro)
            start.write("Emem.txt", LineFile::encode({"20%", kInvoice, "", kNoGround}));
        startRun("20");
        MainMenu* menu = program->menu();
        LineTableWindow* form1 = program->lineTableWindow();
        form1->build();
        if (euro) {
            QTest::mouseClick(child<QToolButton>(menu, "SpeedButton2"), Qt::LeftButton);
            child<QComboBox>(form1, "ComboBox5")->setCurrentText("EUR");
            ASSERT_EQ(child<QComboBox>(form1, "ComboBox5")->currentText(), "EUR");
        } else {
            take(child<QToolButton>(menu, "SpeedButton9"), 1);
        }
        if (firmRow >= 0)
            take(child<QToolButton>(menu, "SpeedButton5"), firmRow);
        take(child<QToolButton>(menu, "SpeedButton7"), 1);

        dialogs.expectInput("4");
        take(child<QToolButton>(menu, "SpeedButton3"), 1);
        dialogs.expectInput("3");  // the last 3
        dialogs.expectMessage();
        take(child<QToolButton>(menu, "SpeedButton3"), 2);
        dialogs.expectInput("2.5");
        take(child<QToolButton>(menu, "SpeedButton3"), 3);
        ASSERT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(dialogs.messages(), QStringList({kExhausted}));
        int prompts = 0;
        for (const ScriptedDialogs::Shown& s : dialogs.shown())
            if (s.text == kQuantityPrompt && s.preset == "1" && s.title.isEmpty())
                ++prompts;
        EXPECT_EQ(prompts, 3);

        QTest::mouseClick(child<QToolButton>(menu, "SpeedButton2"), Qt::LeftButton);
        ASSERT_TRUE(form1->isVisible());
        child<QComboBox>(form1, "ComboBox2")->setCurrentIndex(documentType);
        child<QComboBox>(form1, "ComboBox1")->setCurrentIndex(1);
        child<QComboBox>(form1, "ComboBox4")->setCurrentIndex(2);
        // The page follows the lists at once.
        EXPECT_EQ(page("Label1"), documentType == 1 ? kProforma : kInvoice);
        EXPECT_EQ(page("Label21"), kCreditNote);
        EXPECT_EQ(page("Label19"), kGround);

        QTest::mouseClick(child<QToolButton>(menu, "SpeedButton4"), Qt::LeftButton);
        ASSERT_TRUE(doc()->isVisible());
        ASSERT_TRUE(dialogs.allAnswered());
    }

    // The composed page: customer, supplier, bank, note block, table, totals, words, dates.
    void checkComposedPage(const QStringList& firm, const PageAmounts& amounts,
                           const QString& documentType, const QString& number) {
        // The date the composition wrote, one day of the run, in the day.month.year form.
        const QString numberLine = "№ " + number + " / Дата(Date): ";
        ASSERT_TRUE(page("Label15").startsWith(numberLine)) << page("Label15").toStdString();
        const QString today = page("Label15").mid(numberLine.size());
        EXPECT_TRUE(runDays.names(today));
        const std::pair<const char*, QString> labels[] = {
            {"Label1", documentType},
            {"Label15", numberLine + today},
            {"NO", number},
            // Customer block and recipient line.
            {"Label33", "Алфа Трейд ЕООД"},
            {"Label23", "Alfa Trade Ltd"},
            {"Label29", "Пловдив, бул. Марица 12"},
            {"Label26", "12 Maritsa Blvd, Plovdiv"},
            {"Label30", "Иван Петров"},
            {"Label67", "Ivan Petrov"},
            {"Label34", "BG203040506"},
            {"Label65", "203040506"},
            {"Label35", "Иван Петров"},
            {"Label71", "Ivan Petrov"},
            // Supplier block, place of issue and issuer lines.
            {"Label46", firm[0]},
            {"Label63", firm[1]},
            {"Label47", firm[2]},
            {"Label54", firm[3]},
            {"Label49", firm[4]},
            {"Label68", firm[5]},
            {"Label11", QString("BG") + firm[6]},  // the page prints the prefix
            {"Label10", firm[7]},
            {"Label16", firm[8]},
            {"Label70", firm[9]},
            {"Label52", firm[4]},
            {"Label72", firm[5]},
            // Bank rows.
            {"Label38", "Банка ДСК / DSK Bank"},
            {"Label39", "BG80STSA93000012345678"},
            {"Label53", "STSABGSF"},
            // Note, ground, dates, VAT caption, totals and words.
            {"Label21", kCreditNote},
            {"Label19", kGround},
            {"Label57", today},
            {"Label40", today},
            {"Label2", "Данъчна ставка 20%\nразмер на данъка\nVAT 20%\nTotal VAT"},
            {"Label5", amounts.totals[0]},
            {"Label7", amounts.totals[1]},
            {"Label3", amounts.totals[2]},
            {"Label59", amounts.totals[3]},
            {"Label60", amounts.totals[4]},
            {"Label61", amounts.totals[5]},
            {"Label18", amounts.words},
        };
        for (const auto& [label, text] : labels)
            EXPECT_EQ(page(label), text) << label;

        EXPECT_TRUE(child<ContentPanel>(*doc(), "Panel2")->isVisible());
        EXPECT_TRUE(child<PageGrid>(*doc(), "StringGrid1")->isVisible());
        EXPECT_EQ(child<PageGrid>(*doc(), "StringGrid1")->cell(1, 0), "Кредит с/ка");
        EXPECT_EQ(child<PageGrid>(*doc(), "StringGrid1")->cell(1, 1), "Credit account");

        PageGrid* grid = child<PageGrid>(*doc(), "StringGrid2");
        QList<QStringList> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->cell(c, r);
            rows << cells;
        }
        EXPECT_EQ(rows, amounts.rows);
        EXPECT_EQ(grid->fixedRows(), 2);
        EXPECT_EQ(grid->height(), 6 * 19 + 3);
    }

    // The number line and two fields filled in place: a long English customer name that breaks
    // in two and pushes the blocks below down, and the way of payment. A leva document bears a
    // date from before the euro, when it could still be issued.
    void fillInFields(const QString& typedNumber, const QString& date) {
        const int tableTop = child<PageGrid>(*doc(), "StringGrid2")->y();
        dialogs.expectInput("Alfa Trade International Distribution Ltd");
        QTest::mouseClick(doc()->fieldLabel(DocumentField::CustomerNameEn), Qt::LeftButton);
        EXPECT_EQ(page("Label23"), "Alfa Trade Internati\nonal Distribution Ltd");
        EXPECT_EQ(child<PageGrid>(*doc(), "StringGrid2")->y(), tableTop + 12);

        dialogs.expectInput("По банков път / Bank transfer");
        QTest::mouseClick(doc()->fieldLabel(DocumentField::PaymentWay), Qt::LeftButton);
        EXPECT_EQ(page("Label37"), "По банков път / Bank transfer");

        dialogs.expectInput(typedNumber);
        dialogs.expectInput(date);
        QTest::mouseClick(doc()->fieldLabel(DocumentField::NumberLine), Qt::LeftButton);
        ASSERT_TRUE(dialogs.allAnswered());
        const auto& shown = dialogs.shown();
        EXPECT_EQ(shown[shown.size() - 2].title, "№ ");
        EXPECT_EQ(shown.back().title, " / Дата(Date): ");
    }

    // "Отпечатай" on the page, then the original through a confirmed print dialog into a PDF
    // and a copy whose print dialog is cancelled.
    void printOriginalAndCopy(int colourDepth) {
        QTest::mouseClick(child<QToolButton>(*doc(), "SpeedButton1"), Qt::LeftButton);
        PrintDialog* printDialog = program->printDialog();
        ASSERT_TRUE(printDialog->isVisible());
        child<QComboBox>(printDialog, "ComboBox1")->setCurrentIndex(colourDepth);
        // An invoice of these roads carries a credit note block that cites no invoice: the
        // first print asks whether to go on.
        if (page("Label1") != kProforma)
            dialogs.expectQuestion(true);
        dialogs.expectPrint(printed.file("printed.pdf"));
        QTest::mouseClick(child<QToolButton>(printDialog, "SpeedButton1"), Qt::LeftButton);
        EXPECT_EQ(page("Label8"), "Оригинал / Original");
        dialogs.expectPrint(std::nullopt);
        QTest::mouseClick(child<QToolButton>(printDialog, "SpeedButton2"), Qt::LeftButton);
        EXPECT_EQ(page("Label8"), "Копие / Copy");
        EXPECT_TRUE(printDialog->printedOnce());
        ASSERT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(" | ").toStdString();
    }

    void closeMenu() {
        EXPECT_TRUE(program->menu()->close());
        program.reset();
    }

    // Both stored pages and the PDFs beside them, the shell's print hand-offs and the printer's
    // output of the confirmed print.
    void checkStoredPages(const QString& baseName, int bitsPerPixel) {
        const QString original = stored(baseName + "_.bmp");
        const QString copy = stored(baseName + "_copy.bmp");
        EXPECT_EQ(shell.log, QStringList({"printFile " + original, "printFile " + copy}));
        // Rows of 859 pixels, padded to whole 4-byte words, 1168 of them, after the headers
        // (and the 256-colour palette of the 8-bit form).
        const qint64 rowBytes = (859 * bitsPerPixel / 8 + 3) / 4 * 4;
        const qint64 headers = 14 + 40 + (bitsPerPixel == 8 ? 256 * 4 : 0);
        for (const QString& bmp : {original, copy}) {
            SCOPED_TRACE(bmp.toStdString());
            const BmpHeader h = readBmp(bmp);
            EXPECT_EQ(h.magic, "BM");
            EXPECT_EQ(h.width, 859);
            EXPECT_EQ(qAbs(h.height), 1168);
            EXPECT_EQ(h.bitsPerPixel, bitsPerPixel);
            EXPECT_EQ(h.fileSize, headers + rowBytes * 1168);
            EXPECT_EQ(h.declaredSize, h.fileSize);
            const QString pdf = bmp.left(bmp.size() - 4) + ".pdf";
            EXPECT_EQ(fileStart(pdf), "%PDF-");
        }
        EXPECT_EQ(QDir(stored("")).entryList(QDir::Files).size(), 4);
        EXPECT_EQ(fileStart(printed.file("printed.pdf")), "%PDF-");
    }

    void checkSettingsFile(const QStringList& lines) {
        const QByteArray bytes = start.read("Emem.txt");
        EXPECT_EQ(LineFile::decode(bytes), lines);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Cyrillic in Windows-1251: "ФАКТУРА" is one byte a letter.
        EXPECT_TRUE(bytes.contains("\xD4\xC0\xCA\xD2\xD3\xD0\xC0"));
    }

    // A new run in the same folders: the VAT question offers the last answer, and a fresh
    // composition (after taking the firm again, when the road took one) proposes `number`.
    void secondRun(int firmRow, const QString& number) {
        startRun(std::nullopt);
        EXPECT_EQ(dialogs.shown().back().preset, "20");
        if (firmRow >= 0)
            take(child<QToolButton>(program->menu(), "SpeedButton5"), firmRow);
        QTest::mouseClick(child<QToolButton>(program->menu(), "SpeedButton4"), Qt::LeftButton);
        ASSERT_TRUE(doc()->isVisible());
        EXPECT_EQ(page("NO"), number);
        EXPECT_TRUE(page("Label15").startsWith("№ " + number + " / Дата(Date): "));
    }

    TodaySpan runDays;   // the days the test runs on
    TempFolder start;    // the current folder the program starts in, with its "DB"
    TempFolder install;  // the installation folder, whose "DB" keeps the printed pages
    TempFolder printed;  // where the printer writes
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<Program> program;
};

TEST_F(Road, InvoiceInDollarsFromTheFirstFirm) {
    driveToThePage(false, -1, 0);
    // The firm's invoice counter 41 proposes 42.
    checkComposedPage(kFirmA, kLevaAndDollars, kInvoice, "0000000042");
    fillInFields("45", "20.03.2025");
    EXPECT_EQ(page("Label15"), "№ 0000000045 / Дата(Date): 20.03.2025");
    EXPECT_EQ(page("NO"), "0000000045");
    printOriginalAndCopy(0);  // "8 бита цвят"
    closeMenu();

    checkStoredPages("EInvFirm1_0000000045", 8);
    // A credit note, as a proforma, moves no stock.
    EXPECT_EQ(fieldOfEvery(dbFolder(), "stock.db", "К-во"), QStringList({"5", "40", "3", "10"}));
    EXPECT_EQ(fieldOfEvery(dbFolder(), "Firm.db", "Фактура №"),
              QStringList({"0000000045", "0000000100", "0000000000"}));
    EXPECT_EQ(fieldOfEvery(dbFolder(), "Firm.db", "Проформа №"),
              QStringList({"0000000007", "0000000019", "0000000000"}));
    checkSettingsFile({"20", kInvoice, kCreditNote, kGround});

    secondRun(-1, "0000000046");
}

TEST_F(Road, ProformaOnTheSecondFirmsOwnCounter) {
    driveToThePage(false, 1, 1);
    // The second firm's proforma counter 19 proposes 20, kept as typed.
    checkComposedPage(kFirmB, kLevaAndDollars, kProforma, "0000000020");
    fillInFields("20", "20.03.2025");
    printOriginalAndCopy(0);
    closeMenu();

    checkStoredPages("EProformFirm2_0000000020", 8);
    EXPECT_EQ(fieldOfEvery(dbFolder(), "Firm.db", "Проформа №"),
              QStringList({"0000000007", "0000000020", "0000000000"}));
    EXPECT_EQ(fieldOfEvery(dbFolder(), "Firm.db", "Фактура №"),
              QStringList({"0000000041", "0000000100", "0000000000"}));
    // A credit note, as a proforma, moves no stock.
    EXPECT_EQ(fieldOfEvery(dbFolder(), "stock.db", "К-во"), QStringList({"5", "40", "3", "10"}));
    checkSettingsFile({"20", kProforma, kCreditNote, kGround});

    secondRun(1, "0000000021");
}

TEST_F(Road, EuroDocumentWithLevaAtTheFixedRate) {
    driveToThePage(true, -1, 0);
    checkComposedPage(kFirmA, kEuroAndLeva, kInvoice, "0000000042");

    // Every leva amount on the page is the euro amount beside it at the fixed rate.
    PageGrid* grid = child<PageGrid>(*doc(), "StringGrid2");
    for (int row = 2; row < grid->rowCount(); ++row) {
        if (grid->cell(4, row).isEmpty())
            continue;
        EXPECT_TRUE(levaAtTheFixedRate(grid->cell(4, row), grid->cell(5, row))) << "row " << row;
        EXPECT_TRUE(levaAtTheFixedRate(grid->cell(6, row), grid->cell(7, row))) << "row " << row;
    }
    const std::pair<const char*, const char*> totals[] = {
        {"Label5", "Label59"}, {"Label7", "Label60"}, {"Label3", "Label61"}};
    for (const auto& [euro, leva] : totals) {
        ASSERT_TRUE(page(euro).endsWith(" EUR")) << euro;
        ASSERT_TRUE(page(leva).endsWith(" BGN")) << leva;
        EXPECT_TRUE(levaAtTheFixedRate(page(euro).chopped(4), page(leva).chopped(4))) << leva;
    }

    fillInFields("42", "20.03.2026");
    printOriginalAndCopy(1);  // "24 бита цвят"
    closeMenu();

    checkStoredPages("EInvFirm1_0000000042", 24);
    EXPECT_EQ(fieldOfEvery(dbFolder(), "Firm.db", "Фактура №"),
              QStringList({"0000000042", "0000000100", "0000000000"}));
    // A credit note, as a proforma, moves no stock.
    EXPECT_EQ(fieldOfEvery(dbFolder(), "stock.db", "К-во"), QStringList({"5", "40", "3", "10"}));
    checkSettingsFile({"20", kInvoice, kCreditNote, kGround, "EUR"});

    // The next run reads the euro back from the settings file.
    secondRun(-1, "0000000043");
    EXPECT_EQ(child<QComboBox>(program->lineTableWindow(), "ComboBox5")->currentText(), "EUR");
    EXPECT_EQ(page("Label5"), "0 EUR");
    EXPECT_EQ(page("Label59"), "0 BGN");
    EXPECT_EQ(child<PageGrid>(*doc(), "StringGrid2")->cell(4, 0), "Ед. цена EUR");
    EXPECT_EQ(child<PageGrid>(*doc(), "StringGrid2")->cell(7, 1), "Total BGN");
}

// The settings file decides the home currency of a run: four lines are the lev exactly as
// before the euro came, a fifth line "EUR" the euro. One article, 4 × 12.50, VAT 20 %.
struct HomeCase {
    const char* name;
    QStringList settings;
    QString listText;
    QStringList captions;  // columns 4 to 7 of the caption rows, Bulgarian then English
    QStringList article;   // columns 4 to 7 of the article row
    QStringList totals;    // Label5, Label7, Label3, Label59, Label60, Label61
    QString words;
};

TEST_F(Road, SettingsFileDecidesTheHomeCurrency) {
    const QStringList fourLines = {"20%", kInvoice, "", kNoGround};
    const HomeCase cases[] = {
        // 50 / 1.95583 = 25.5646 -> 25.56; 10 / 1.95583 = 5.1129 -> 5.11;
        // 12.50 / 1.95583 = 6.3911 -> 6.39; 25.56 + 5.11 = 30.67.
        {"four lines: the lev",
         fourLines,
         "BGL",
         {"Ед. цена BGL", "Ед. цена EUR", "Стойност BGL", "Стойност EUR", "Unit Price BGL",
          "Unit Price EUR", "Total BGL", "Total EUR"},
         {"12.50", "6.39", "50.00", "25.56"},
         {"50.00 BGL", "10.00 BGL", "60.00 BGL", "25.56 EUR", "5.11 EUR", "30.67 EUR"},
         "шестдесет BGL\nthirty and  0.67 EUR"},
        // 50 × 1.95583 = 97.7915 -> 97.79; 10 × 1.95583 = 19.5583 -> 19.56;
        // 12.50 × 1.95583 = 24.447875 -> 24.45; 97.79 + 19.56 = 117.35 (60 -> 117.3498).
        {"a fifth line EUR: the euro",
         fourLines + QStringList{"EUR"},
         "EUR",
         {"Ед. цена EUR", "Ед. цена BGN", "Стойност EUR", "Стойност BGN", "Unit Price EUR",
          "Unit Price BGN", "Total EUR", "Total BGN"},
         {"12.50", "24.45", "50.00", "97.79"},
         {"50.00 EUR", "10.00 EUR", "60.00 EUR", "97.79 BGN", "19.56 BGN", "117.35 BGN"},
         "шестдесет EUR\none hundred and seventeen and  0.35 BGN"},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        start.write("Emem.txt", LineFile::encode(c.settings));
        startRun(std::nullopt);
        EXPECT_EQ(child<QComboBox>(program->lineTableWindow(), "ComboBox5")->currentText(),
                  c.listText);
        dialogs.expectInput("4");
        take(child<QToolButton>(program->menu(), "SpeedButton3"), 1);
        QTest::mouseClick(child<QToolButton>(program->menu(), "SpeedButton4"), Qt::LeftButton);
        ASSERT_TRUE(doc()->isVisible());

        PageGrid* grid = child<PageGrid>(*doc(), "StringGrid2");
        QStringList captions, article;
        for (int column = 4; column < 8; ++column) {
            captions << grid->cell(column, 0);
            article << grid->cell(column, 2);
        }
        for (int column = 4; column < 8; ++column)
            captions << grid->cell(column, 1);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(article, c.article);
        EXPECT_EQ(QStringList({page("Label5"), page("Label7"), page("Label3"), page("Label59"),
                               page("Label60"), page("Label61")}),
                  c.totals);
        EXPECT_EQ(page("Label18"), c.words);
        closeMenu();
        // The file keeps exactly the lines it had: no fifth line appears for the lev.
        EXPECT_EQ(LineFile::decode(start.read("Emem.txt")), c.settings);
        ASSERT_TRUE(dialogs.allAnswered());
    }
}

}  // namespace
