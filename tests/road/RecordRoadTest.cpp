// The record of issued documents along the road a bookkeeper goes: an invoice printed, composed
// again after a typo and printed again, a copy of it, then a credit note citing the first
// invoice. The record then holds three documents, the list shows them with the note's link, and
// the first one reopened is the page that was printed.

#include "core/platform/Dialogs.h"
#include "core/record/IssuedDocumentList.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/SeedRegisters.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageLabel.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "gui/print/IssuedDocumentsWindow.h"
#include "gui/print/PrintDialog.h"
#include "gui/print/PrintStep.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <memory>

namespace {

void addRecord(const QString& dbFolder, const QString& file,
               const QList<std::pair<QString, QString>>& fields) {
    RegisterTable table;
    table.open(dbFolder, file);
    table.first();
    table.insert();
    for (const auto& [field, text] : fields)
        table.setText(field, text);
    table.post();
}

// What one of poppler's tools writes about a PDF.
QString toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000))
        return tool + " did not finish";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF page as poppler reads it.
QString pdfText(const QString& pdf) {
    return toolOutput("pdftotext", {"-layout", pdf, "-"});
}

// The rows of a poppler tool's table, below its two heading lines.
QStringList tableRows(const QString& output) {
    return output.split(u'\n', Qt::SkipEmptyParts).mid(2);
}

// The fonts of a PDF that are not embedded, by name; "none" when it has no font at all.
QStringList fontsNotEmbedded(const QString& pdf) {
    const QStringList rows = tableRows(toolOutput("pdffonts", {pdf}));
    if (rows.isEmpty())
        return {"none"};
    QStringList missing;
    // name, type (one or two words), encoding, emb, sub, uni, object ID: emb is fifth from last.
    for (const QString& row : rows) {
        const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
        if (columns.size() < 6 || columns[columns.size() - 5] != "yes")
            missing << columns.value(0);
    }
    return missing;
}

// Images drawn over at least half the page's width and half its height, as "width×height".
QStringList pageSizedImages(const QString& pdf) {
    const double pageInches[2] = {210 / 25.4, 297 / 25.4};
    QStringList found;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString& row : tableRows(toolOutput("pdfimages", {"-list", pdf}))) {
        const QStringList c = row.split(u' ', Qt::SkipEmptyParts);
        if (c.size() < 14)
            continue;
        const double widthInches = c[3].toDouble() / c[12].toDouble();
        const double heightInches = c[4].toDouble() / c[13].toDouble();
        if (widthInches >= pageInches[0] / 2 && heightInches >= pageInches[1] / 2)
            found << c[3] + u'x' + c[4];
    }
    return found;
}

// The file that appears in `folder` after `before` was listed there, once it is whole.
QString newFile(const QString& folder, const QStringList& filter, const QStringList& before) {
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        for (const QString& name : QDir(folder).entryList(filter, QDir::Files))
            if (!before.contains(name)) {
                // The writer may not be done with it yet.
                QThread::msleep(500);
                return QDir(folder).filePath(name);
            }
        QThread::msleep(100);
    }
    ADD_FAILURE() << "nothing came into " << folder.toStdString();
    return {};
}

class RecordRoad : public ::testing::Test {
protected:
    RecordRoad() {
        seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
        QDir(install.path()).mkdir("DB");
        addRecord(db(), "customer.db",
                  {{"Фирма", "Алфа Трейд ЕООД"},
                   {"Customer", "Alfa Trade Ltd"},
                   {"Идент №", "203040506"},
                   {"Държава", "BG"}});
        addRecord(db(), "stock.db",
                  {{"Пор. №", "B-200"},
                   {"Описание на стока/услуга", "Тонер касета"},
                   {"Мярка", "бр."},
                   {"К-во", "30"},
                   {"Продажна цена", "33.35"}});
        addRecord(db(), "Firm.db",
                  {{"ДОСТАВЧИК", "Квилмар Софт ООД"},
                   {"ИН по ЗДДС BG", "BG204060801"},
                   {"Държава", "BG"},
                   {"Фактура №", "0000000041"},
                   {"Проформа №", "0000000007"}});
        dialogs.expectInput("20");
        program = std::make_unique<Program>(start.path(), install.path(), Dialogs::current(),
                                            Shell::current());
        program->lineTableWindow()->build();
        program->menu()->show();
    }
    QString db() const { return QDir(start.path()).filePath("DB"); }
    QString stored(const QString& name) const {
        return QDir(install.path()).filePath("DB/" + name);
    }
    DocumentPage* doc() const { return program->documentPage(); }

    void take(QToolButton* tile, int row) {
        QTest::mouseClick(tile, Qt::LeftButton);
        QTableView* grid = child<QTableView>(program->registerBrowser(), "DBGrid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
        QTest::mouseClick(child<QToolButton>(program->registerBrowser(), "SpeedButton2"),
                          Qt::LeftButton);
    }
    void compose() {
        QTest::mouseClick(child<QToolButton>(program->menu(), "SpeedButton4"), Qt::LeftButton);
        ASSERT_TRUE(doc()->isVisible());
    }
    void print(bool copy) {
        QTest::mouseClick(child<QToolButton>(*doc(), "SpeedButton1"), Qt::LeftButton);
        PrintDialog* dialog = program->printDialog();
        dialogs.expectPrint(std::nullopt);
        QTest::mouseClick(child<QToolButton>(dialog, copy ? "SpeedButton2" : "SpeedButton1"),
                          Qt::LeftButton);
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(" | ").toStdString();
    }
    QStringList query(const QString& file, const QString& sql) const {
        QStringList rows;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "road-check");
            c.setDatabaseName(QDir(db()).filePath(file));
            c.open();
            QSqlQuery q(sql, c);
            while (q.next())
                rows << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("road-check");
        return rows;
    }

    TempFolder start, install, out;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<Program> program;
};

TEST_F(RecordRoad, ThreeDocumentsRecordedListedLinkedAndReopenedAsPrinted) {
    take(child<QToolButton>(program->menu(), "SpeedButton7"), 0);
    dialogs.expectInput("3");
    take(child<QToolButton>(program->menu(), "SpeedButton3"), 0);
    compose();
    print(false);  // 42
    const QString firstCustomer = doc()->fieldLabel(DocumentField::CustomerName)->text();

    // A typo seen after the print: composed again, the way of payment typed anew, printed again
    // under the next number.
    compose();
    EXPECT_EQ(child<PageLabel>(*doc(), "NO")->text(), "0000000043");
    dialogs.expectInput("По банков път / Bank transfer");
    QTest::mouseClick(doc()->fieldLabel(DocumentField::PaymentWay), Qt::LeftButton);
    print(false);  // 43
    print(true);   // its copy: nothing new in the record

    // A credit note citing the first invoice, whose reference is typed on the page.
    QTest::mouseClick(child<QToolButton>(program->menu(), "SpeedButton2"), Qt::LeftButton);
    child<QComboBox>(program->lineTableWindow(), "ComboBox1")->setCurrentIndex(1);
    compose();
    dialogs.expectInput("02.03.2026");
    dialogs.expectInput("42");
    QTest::mouseClick(doc()->fieldLabel(DocumentField::NoteReference), Qt::LeftButton);
    print(false);  // 44, no warning: 42 is in the record
    EXPECT_TRUE(dialogs.questions().isEmpty());

    EXPECT_EQ(query("documents.db",
                    "SELECT number || ' ' || kind || ' ' || picture_file "
                    "FROM documents ORDER BY id"),
              QStringList({"0000000042 invoice EInvFirm1_0000000042_.bmp",
                           "0000000043 invoice EInvFirm1_0000000043_.bmp",
                           "0000000044 credit EInvFirm1_0000000044_.bmp"}));
    EXPECT_EQ(query("Firm.db", "SELECT \"Фактура №\" FROM Firm LIMIT 1"),
              QStringList{"0000000044"});
    for (const char* name : {"EInvFirm1_0000000042_", "EInvFirm1_0000000043_",
                             "EInvFirm1_0000000043_copy", "EInvFirm1_0000000044_"})
        for (const char* ext : {".bmp", ".pdf"})
            EXPECT_TRUE(QFile::exists(stored(QString(name) + ext))) << name << ext;

    // The list, from the ninth tile: newest first, the note and its invoice linked.
    QTest::mouseClick(child<QToolButton>(program->menu(), "IssuedDocumentsButton"), Qt::LeftButton);
    IssuedDocumentsWindow* window = program->issuedDocumentsWindow();
    ASSERT_TRUE(window && window->isVisible());
    const IssuedDocumentList& list = window->list();
    ASSERT_EQ(list.rowCount(), 3);
    const auto cell = [&](int row, int column) {
        return list.index(row, column).data().toString();
    };
    EXPECT_EQ(cell(0, IssuedDocumentList::Kind), "Кредитно известие");
    EXPECT_EQ(cell(0, IssuedDocumentList::Link), "към фактура № 0000000042");
    EXPECT_EQ(cell(2, IssuedDocumentList::Number), "0000000042");
    EXPECT_EQ(cell(2, IssuedDocumentList::Link), "известие № 0000000044");
    EXPECT_EQ(cell(2, IssuedDocumentList::Customer), firstCustomer);
    auto* search = window->findChild<QLineEdit*>("Search");
    auto* grid = window->findChild<QTableView*>("Grid");
    auto* eInvoice = window->findChild<QToolButton*>("EInvoice");
    auto* ledgerButton = window->findChild<QToolButton*>("Ledger");
    auto* months = window->findChild<QComboBox*>("Months");
    ASSERT_TRUE(search && grid && eInvoice && ledgerButton && months);
    search->insert("алфа");  // typed letter by letter it narrows the same way
    EXPECT_EQ(list.rowCount(), 3);
    search->insert("x");
    EXPECT_EQ(list.rowCount(), 0);
    search->clear();
    QTest::keyClicks(search, "43");
    ASSERT_EQ(list.rowCount(), 1);
    search->clear();

    // The credit note's e-invoice and the month's ledger, saved where the person chooses.
    grid->setCurrentIndex(list.index(0, 0));
    dialogs.expectSaveFile(out.file("note.xml"));
    QTest::mouseClick(eInvoice, Qt::LeftButton);
    const QByteArray xml = out.read("note.xml");
    EXPECT_TRUE(xml.contains("<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>"))
        << xml.left(400).toStdString();
    EXPECT_TRUE(xml.contains("0000000042")) << "the note cites the invoice it corrects";
    dialogs.expectMessage();  // no month chosen yet
    QTest::mouseClick(ledgerButton, Qt::LeftButton);
    months->setCurrentIndex(1);
    emit months->activated(1);
    dialogs.expectSaveFile(out.file("ledger.csv"));
    QTest::mouseClick(ledgerButton, Qt::LeftButton);
    const QString ledger = QString::fromUtf8(out.read("ledger.csv"));
    EXPECT_EQ(ledger.count("0000000042"), 1) << ledger.toStdString();
    EXPECT_EQ(ledger.count("0000000043"), 1);
    EXPECT_EQ(ledger.count("0000000044"), 1);

    // The first invoice reopened: its page drawn from the record is the page that was printed.
    grid->setCurrentIndex(list.index(2, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    DocumentPage* page = window->viewer().page();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_TRUE(page->isReadOnly());
    EXPECT_EQ(child<PageLabel>(*page, "NO")->text(), "0000000042");
    EXPECT_EQ(page->fieldLabel(DocumentField::PrintMark)->text(), "Оригинал / Original");
    // White fields, as on paper.
    EXPECT_EQ(page->fieldLabel(DocumentField::NumberLine)->palette().color(QPalette::Window),
              QColor(Qt::white));
    const QString reopened = out.file("reopened.pdf");
    {
        QFile f(reopened);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PrintStep::pdfBytes(page->sheet()));
    }
    const QString printedText = pdfText(stored("EInvFirm1_0000000042_.pdf"));
    EXPECT_TRUE(printedText.contains("0000000042")) << printedText.toStdString();
    EXPECT_EQ(pdfText(reopened), printedText);
    // A click on a field changes nothing.
    QTest::mouseClick(page->fieldLabel(DocumentField::CustomerName), Qt::LeftButton);

    // "Запиши PDF": the stored PDF where the person chooses.
    dialogs.expectSaveFile(out.file("chosen.pdf"));
    QTest::mouseClick(child<QToolButton>(*page, "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(out.read("chosen.pdf"), install.read("DB/EInvFirm1_0000000042_.pdf"));

    // "Отпечатай копие": a copy stored and printed; the counter and the record stay.
    dialogs.expectPrint(std::nullopt);
    QTest::mouseClick(child<QToolButton>(*page, "SpeedButton1"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(stored("EInvFirm1_0000000042_copy.bmp")));
    EXPECT_EQ(page->fieldLabel(DocumentField::PrintMark)->text(), "Копие / Copy");
    EXPECT_EQ(query("documents.db", "SELECT count(*) FROM documents"), QStringList{"3"});
    EXPECT_EQ(query("Firm.db", "SELECT \"Фактура №\" FROM Firm LIMIT 1"),
              QStringList{"0000000044"});
    ASSERT_TRUE(dialogs.allAnswered());
}

// A note that cites an invoice the firm never issued is printed only when the person says so.
TEST_F(RecordRoad, NoteCitingAnUnknownInvoiceAsksBeforePrinting) {
    take(child<QToolButton>(program->menu(), "SpeedButton7"), 0);
    dialogs.expectInput("1");
    take(child<QToolButton>(program->menu(), "SpeedButton3"), 0);
    QTest::mouseClick(child<QToolButton>(program->menu(), "SpeedButton2"), Qt::LeftButton);
    child<QComboBox>(program->lineTableWindow(), "ComboBox1")->setCurrentIndex(2);  // a debit note
    compose();
    dialogs.expectInput("02.03.2026");
    dialogs.expectInput("17");
    QTest::mouseClick(doc()->fieldLabel(DocumentField::NoteReference), Qt::LeftButton);

    QTest::mouseClick(child<QToolButton>(*doc(), "SpeedButton1"), Qt::LeftButton);
    dialogs.expectQuestion(false);
    QTest::mouseClick(child<QToolButton>(program->printDialog(), "SpeedButton1"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.questions().value(0).contains("0000000017"));
    EXPECT_FALSE(QFile::exists(stored("EInvFirm1_0000000042_.bmp")));
    EXPECT_EQ(query("documents.db", "SELECT count(*) FROM documents"), QStringList{"0"});

    dialogs.expectQuestion(true);
    dialogs.expectPrint(std::nullopt);
    QTest::mouseClick(child<QToolButton>(program->printDialog(), "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(query("documents.db", "SELECT number || ' ' || kind || ' ' || cites FROM documents"),
              QStringList{"0000000042 debit 0000000017"});
    ASSERT_TRUE(dialogs.allAnswered());
}

// An original and a copy printed on a real print queue: the test command's own CUPS server with
// its PDF printer (scripts/cups-server.sh). What the queue receives must be the page itself, as
// sharp as the stored PDF: text that can be read back, the fonts embedded, and no picture of the
// whole page. What the printer makes of it keeps fonts and no such picture too; its text is not
// read back, because the printer's way through PostScript loses the letters' meaning, not their
// shapes.
TEST_F(RecordRoad, OriginalAndCopyReachAPrintQueueAsTextWithTheirFonts) {
    const QString printer = qEnvironmentVariable("QM_TEST_PRINTER");
    const QString pdfs = qEnvironmentVariable("QM_TEST_PRINTER_OUT");
    const QString jobs = qEnvironmentVariable("QM_TEST_PRINTER_JOBS");
    if (printer.isEmpty() || pdfs.isEmpty() || jobs.isEmpty())
        GTEST_SKIP() << "no test print server (scripts/cups-server.sh; it needs root): "
                        "QM_TEST_PRINTER, QM_TEST_PRINTER_OUT and QM_TEST_PRINTER_JOBS are not set";
    take(child<QToolButton>(program->menu(), "SpeedButton7"), 0);
    dialogs.expectInput("3");
    take(child<QToolButton>(program->menu(), "SpeedButton3"), 0);
    compose();
    const QString number = child<PageLabel>(*doc(), "NO")->text();

    const struct {
        const char* button;
        const char* mark;
    } prints[] = {{"SpeedButton1", "Оригинал / Original"}, {"SpeedButton2", "Копие / Copy"}};
    for (const auto& print : prints) {
        SCOPED_TRACE(print.mark);
        const QStringList jobsBefore = QDir(jobs).entryList({"d*"}, QDir::Files);
        const QStringList outBefore = QDir(pdfs).entryList({"*.pdf"}, QDir::Files);
        QTest::mouseClick(child<QToolButton>(*doc(), "SpeedButton1"), Qt::LeftButton);
        dialogs.expectPrintOn(printer);
        QTest::mouseClick(child<QToolButton>(program->printDialog(), print.button), Qt::LeftButton);
        ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(" | ").toStdString();
        // The document as the queue got it, and the printer's PDF of it.
        const QString received = newFile(jobs, {"d*"}, jobsBefore);
        const QString produced = newFile(pdfs, {"*.pdf"}, outBefore);
        ASSERT_FALSE(received.isEmpty() || produced.isEmpty());

        const QString text = pdfText(received).simplified();
        for (const QString& expected :
             {QString::fromUtf8(print.mark), QStringLiteral("Алфа Трейд ЕООД"),
              QStringLiteral("Тонер касета"), QStringLiteral("ФАКТУРА"), number})
            EXPECT_TRUE(text.contains(expected))
                << expected.toStdString() << " not in the printed text: " << text.toStdString();
        for (const QString& pdf : {received, produced}) {
            SCOPED_TRACE(pdf.toStdString());
            EXPECT_EQ(fontsNotEmbedded(pdf), QStringList());
            EXPECT_EQ(pageSizedImages(pdf), QStringList());
        }
    }
}

}  // namespace
