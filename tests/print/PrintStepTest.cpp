/*
 * Tests the print step that issues a composed document. It checks the document, stores a picture
 * and a pdf of the page in the image folder, prints, hands the picture to the shell and commits
 * the firm's counter last. It refuses before writing anything when the document is empty, its
 * number is bad or already taken, or the record or its server cannot be reached. FakePage stands
 * in for the page and logs what the step asks of it, and the fixture composes invoice 42 over
 * counters 41 and 7, so each test checks the stored files, the shell's log and the counters after
 * step.run. PrintDialog is checked driving the same step, and PrintStepEngines repeats the undoing
 * of a refused counter update on both engines.
 */
#include "core/document/ComposeDocument.h"
#include "core/document/DocumentJson.h"
#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/invoice/InvoiceLine.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "gui/print/PrintDialog.h"
#include "gui/print/PrintStep.h"
#include "gui/print/PrintablePage.h"
#include "registers/StartFolder.h"
#include "support/Child.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/UnreachableDesktop.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QToolButton>
#include <QtEndian>
#include <functional>

namespace {

// A page of the real size with a few labels, recording what printing asks of it.
class FakePage : public PrintablePage {
public:
    // 859 by 1168 matches the size of the stored bitmap checked below; the white background makes
    // a whitened field read as white in the capture.
    explicit FakePage(InvoiceRun& run) : paper(new QWidget) {
        paper->resize(859, 1168);
        paper->setAutoFillBackground(true);
        QPalette palette = paper->palette();
        palette.setColor(QPalette::Window, Qt::white);
        paper->setPalette(palette);
        title = new QLabel(QStringLiteral("ФАКТУРА / INVOICE"), paper.get());
        title->move(300, 40);
        marker = new QLabel(paper.get());
        marker->move(300, 70);
        // Placed at (40, 200) in the fill-in yellow, so the pixel at (45, 205) falls inside it.
        field = new QLabel(QStringLiteral("(Фирма)"), paper.get());
        field->setAutoFillBackground(true);
        QPalette yellow = field->palette();
        yellow.setColor(QPalette::Window, QColor(255, 255, 200));
        field->setPalette(yellow);
        field->move(40, 200);
        // The page shows the document's print mark as soon as it changes.
        QObject::connect(&run, &InvoiceRun::documentChanged, paper.get(), [this, &run] {
            const QString mark = run.document().text(DocumentField::PrintMark);
            if (mark != marker->text()) {
                calls << "marker " + mark;
                marker->setText(mark);
                marker->adjustSize();
            }
        });
    }

    void focusGrid() override { calls << "focus"; }
    // Whitening is logged; restoring is not, so the restoration is checked through the palette
    // instead.
    void whitenFillInLabels() override {
        calls << "white";
        QPalette p = field->palette();
        p.setColor(QPalette::Window, Qt::white);
        field->setPalette(p);
    }
    void restoreFillInLabels() override {
        QPalette p = field->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 200));
        field->setPalette(p);
    }
    void New() override { calls << "New"; }
    QWidget* sheet() override { return paper.get(); }
    // Keeps the last capture for the format and pixel checks.
    void keepCapture(const QImage& image) override { capture = image; }

    std::unique_ptr<QWidget> paper;
    QLabel *title, *marker, *field;
    QStringList calls;
    QImage capture;
};

using Engine = StartFolder::Engine;

// A composed invoice numbered 42 of the medium's own firm, whose counters stand at 41 and 7.
class PrintStepTest : public ::testing::Test {
protected:
    // The image folder is made inside the install folder, and the counters are set to 41 for
    // invoices and 7 for proformas. Two caption rows are followed by one article: 2 at 10.00 makes
    // 20.00, agreeing with NetHome 20.00. The document is composed as 42 from the counter read as
    // 41.
    explicit PrintStepTest(Engine engine = Engine::Files) : start(engine) {
        QDir(install.path()).mkdir("DB");
        context.imageFolder = install.file("DB");
        setCounters("0000000041", "0000000007");
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        Document& d = run.document();
        d.setText(DocumentField::CustomerName, "Клиент ЕООД");
        d.articleRows = {QStringList(8, "caption"),
                         QStringList(8, "caption"),
                         {"1", "Стока", "бр.", "2", "10.00", "5.11", "20.00", "10.23"}};
        d.setText(DocumentField::NetHome, "20.00");
        d.setText(DocumentField::NetForeign, "10.23");
        compose("0000000042", "0000000041");
    }
    QString stored(const QString& name) const { return install.file("DB/" + name); }
    // Updates only the first firm row, leaving any second row as it is.
    void setCounters(const QString& invoices, const QString& proformas) {
        start.exec("Firm.db",
                   "UPDATE \"Firm\" SET \"Фактура №\" = ?, \"Проформа №\" = ? WHERE rowid = 1",
                   {invoices, proformas});
    }
    // One "invoice|proforma" line per firm row.
    QStringList counters() const {
        return start.rows("Firm.db", "SELECT \"Фактура №\", \"Проформа №\" FROM \"Firm\"");
    }
    // Every stored picture with a digest of its bytes.
    QStringList pictures() const {
        // Sorted by name, each with the SHA-256 of its bytes, so a replaced file shows even under
        // the same name.
        QStringList all;
        const QDir folder(context.imageFolder);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            all << name + " " +
                       QCryptographicHash::hash(install.read("DB/" + name),
                                                QCryptographicHash::Sha256)
                           .toHex();
        return all;
    }
    // What a composition leaves for printing: the proposed number and the counter it read.
    void compose(const QString& number, const QString& counterRead) {
        // The counter read is given first and the number set afterwards.
        run.startNewDocument(counterRead);
        run.document().number = number;
    }

    TempFolder install;
    StartFolder start;
    InvoiceRun run{start.path()};
    ScriptedDialogs dialogs;
    RecordingShell shell;
    // The step holds references to page, run, printer, dialogs and shell, so all of these are
    // declared before it and built first.
    FakePage page{run};
    QPrinter printer;
    PrintStep step{page, run, printer, dialogs, shell};
    PrintStep::Context context;
};

TEST(PrintStepNames, FileNamesFollowTypeFirmNumberAndKind) {
    const QString invoice = "ФАКТУРА / INVOICE";
    const QString proforma = "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE";
    // A proforma type gives the EProform prefix and any other type EInv; kCopy adds the copy
    // suffix, while an original leaves the suffix empty before .bmp.
    EXPECT_EQ(PrintStep::fileName(invoice, 1, "0000000042", PrintStep::kOriginal),
              "EInvFirm1_0000000042_.bmp");
    EXPECT_EQ(PrintStep::fileName(invoice, 1, "0000000042", PrintStep::kCopy),
              "EInvFirm1_0000000042_copy.bmp");
    EXPECT_EQ(PrintStep::fileName(proforma, 3, "0000000007", PrintStep::kCopy),
              "EProformFirm3_0000000007_copy.bmp");
    EXPECT_EQ(PrintStep::fileName("Кредитно известие", 12, "x1", PrintStep::kOriginal),
              "EInvFirm12_x1_.bmp");
    // Only the full proforma title picks the proforma counter; the bare word falls back to the
    // invoice counter.
    EXPECT_EQ(CounterField(proforma), "Проформа №");
    EXPECT_EQ(CounterField("ПРОФОРМА"), "Фактура №");
}

TEST(PrintStepNames, NumbersNormaliseToTenDigits) {
    // Pads to ten digits and cuts an eleventh leading zero back to ten, but keeps eleven
    // significant digits; empty text, letters, a sign, a decimal point or a slash throw.
    EXPECT_EQ(DocumentNumber::normalised("42"), "0000000042");
    EXPECT_EQ(DocumentNumber::normalised("00000000042"), "0000000042");
    EXPECT_EQ(DocumentNumber::normalised("12345678901"), "12345678901");
    for (const char* bad : {"", "12a", "-5", "4.2", "Фактура", "15/2026"})
        EXPECT_THROW(DocumentNumber::normalised(bad), AppError) << bad;
}

TEST_F(PrintStepTest, FirstPrintStoresPrintsHandsOffAndCommits) {
    const QString pdf = install.file("printed.pdf");
    dialogs.expectPrint(pdf);
    step.run(PrintStep::kOriginal, context);

    // The page is focused and whitened, shows its print mark, and is cleared for a new document
    // last.
    EXPECT_EQ(page.calls, QStringList({"focus", "white", "marker Оригинал / Original", "New"}));
    EXPECT_EQ(page.marker->text(), "Оригинал / Original");
    const QString bmp = stored("EInvFirm1_0000000042_.bmp");
    ASSERT_TRUE(QFile::exists(bmp));
    QImage back(bmp);
    EXPECT_EQ(back.size(), QSize(859, 1168));
    // The capture is 8-bit indexed unless a deeper colour is chosen.
    EXPECT_EQ(page.capture.format(), QImage::Format_Indexed8);
    // The pixel inside the fill-in field is white in the capture.
    EXPECT_EQ(page.capture.pixel(45, 205), qRgb(255, 255, 255)) << "the field was not whitened";
    EXPECT_EQ(page.field->palette().color(QPalette::Window), QColor(255, 255, 200))
        << "the page stayed white after the print";

    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray printedBytes = printed.readAll();
    EXPECT_TRUE(printedBytes.startsWith("%PDF-"));
    // FontFile means the page reached the pdf as text with embedded fonts, not as a picture.
    EXPECT_TRUE(printedBytes.contains("/FontFile")) << "the printer got a picture, not the page";
    QFile beside(stored("EInvFirm1_0000000042_.pdf"));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = beside.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF-"));
    EXPECT_TRUE(pdfBytes.contains("/FontFile")) << "the page's text should stay text";

    // The shell is handed the stored bitmap.
    EXPECT_EQ(shell.log, QStringList({"printFile " + bmp}));
    // The invoice counter is now 42, and the proforma counter is untouched.
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_TRUE(step.printedOnce());
}

TEST_F(PrintStepTest, CancelledDialogStillStoresHandsOffAndCommitsOnce) {
    // A second firm row with invoice counter 3 and proforma counter 42.
    start.exec("Firm.db", "INSERT INTO Firm (\"Фактура №\", \"Проформа №\") VALUES (?, ?)",
               {"0000000003", "0000000042"});
    run.setDocumentType("ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    run.firmRecNo = 2;
    // Eleven digits normalise to 0000000043, which appears in both the file name and the
    // document's number.
    compose("00000000043", "0000000042");
    dialogs.expectPrint(std::nullopt);
    // The print dialog is cancelled, yet the pictures are stored, handed off and committed.
    step.run(PrintStep::kCopy, context);
    EXPECT_TRUE(QFile::exists(stored("EProformFirm2_0000000043_copy.bmp")));
    EXPECT_EQ(run.document().number, "0000000043");
    // Only firm 2's proforma counter moved, to 43.
    EXPECT_EQ(counters(), QStringList({"0000000041|0000000007", "0000000003|0000000043"}));

    // A second print of the same document replaces its own pictures and issues nothing.
    setCounters("0000000041", "0000000007");
    // Two more prints of the same document add its original picture but commit nothing; each run
    // hands off once, making three entries in the log.
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_TRUE(QFile::exists(stored("EProformFirm2_0000000043_.bmp")));
    EXPECT_EQ(counters(), QStringList({"0000000041|0000000007", "0000000003|0000000043"}))
        << "a second print committed again";
    EXPECT_EQ(shell.log.size(), 3);
}

TEST_F(PrintStepTest, MissingFolderIsMadeAndOneThatCannotBeStopsBeforeIssuing) {
    // Two folder levels are missing and are made.
    context.imageFolder = install.file("DB/new/folder");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_TRUE(QFile::exists(install.file("DB/new/folder/EInvFirm1_0000000042_.bmp")));
    // The stored pages are the firm's business: the folders made for them and the files are
    // their user's alone.
    for (const char* made : {"DB/new", "DB/new/folder"})
        EXPECT_EQ(fileMode(install.file(made)), 0700) << made;
    for (const char* page :
         {"DB/new/folder/EInvFirm1_0000000042_.bmp", "DB/new/folder/EInvFirm1_0000000042_.pdf"})
        EXPECT_EQ(fileMode(install.file(page)), 0600) << page;

    // A plain file stands where a folder is needed, so the folder below it cannot be made.
    install.write("plain-file", "x");
    context.imageFolder = install.file("plain-file/DB");
    compose("0000000043", "0000000042");
    try {
        step.run(PrintStep::kOriginal, context);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(install.file("plain-file/DB")))
            << e.message().toStdString();
    }
    // The failing run handed nothing off and committed nothing; printedOnce reads false after it,
    // though the first run succeeded.
    EXPECT_EQ(shell.log.size(), 1);
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_FALSE(step.printedOnce());
}

// Once its number is issued the document is what the record holds: it cannot be edited, a
// list changed on the line table is for the next document, and printing it again stores the
// recorded document under its own name.
TEST_F(PrintStepTest, AnIssuedDocumentPrintsAgainAsRecorded) {
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    // Once issued, setting a field and asking for the document to edit both throw.
    EXPECT_THROW(run.setField(DocumentField::CustomerName, "Друг клиент"), AppError);
    EXPECT_THROW(run.documentToEdit(), AppError);
    // Changing the type does not rename anything: the second print stores the pictures again under
    // the invoice name, so only two files exist.
    run.setDocumentType("ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files),
              QStringList({"EInvFirm1_0000000042_.bmp", "EInvFirm1_0000000042_.pdf"}));
    const DocumentRecord record(run.registerFolder());
    const std::optional<DocumentRecord::Issued> issued =
        record.find(1, IssuedDocument::Series::Invoice, "0000000042");
    ASSERT_TRUE(issued);
    // The stored document matches the run's document, compared as JSON.
    EXPECT_EQ(DocumentJson::write(record.load(issued->id).document),
              DocumentJson::write(run.document()));
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
}

TEST_F(PrintStepTest, AnEmptyDocumentIsRefusedBeforeAnythingIsWritten) {
    // Restored before each case, so each case empties only one thing.
    const Document filled = run.document();
    const struct {
        const char* what;
        std::function<void(Document&)> empty;
        const char* says;
    } cases[] = {
        {"no articles", [](Document& d) { d.articleRows.resize(2); }, "артикул"},
        {"only an empty row", [](Document& d) { d.articleRows[2] = QStringList(8, QString()); },
         "артикул"},
        {"no customer", [](Document& d) { d.setText(DocumentField::CustomerName, "........"); },
         "получател"},
        {"the customer's placeholder",
         [](Document& d) {
             d.setText(DocumentField::CustomerName,
                       Document::placeholder(DocumentField::CustomerName));
         },
         "получател"},
    };
    for (const auto& c : cases) {
        run.document() = filled;
        c.empty(run.document());
        try {
            step.run(PrintStep::kOriginal, context);
            ADD_FAILURE() << c.what << " was issued";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.what;
        }
        // Nothing is stored, the counter is unchanged and the page was never touched, so each
        // refusal comes before the first page call.
        EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList()) << c.what;
        EXPECT_EQ(counters(), QStringList({"0000000041|0000000007"})) << c.what;
        EXPECT_TRUE(page.calls.isEmpty()) << c.what;
        EXPECT_FALSE(step.printedOnce());
    }
}

TEST_F(PrintStepTest, RowsThatDoNotAddUpAskFirstNamingTheRow) {
    // The questions, the print dialog and the hand-off go to the step's own dialogs and shell.
    UnreachableDesktop elsewhere;
    const Document agreeing = run.document();
    const struct {
        const char* what;
        int column;
        const char* text;
        const char* named;
    } cases[] = {
        {"value", InvoiceLine::Value, "25.00", "Ред 1"},
        {"quantity", InvoiceLine::Quantity, "3", "Ред 1"},
        {"foreign value", InvoiceLine::ValueForeign, "12.00", "Ред 1"},
        {"unit price", InvoiceLine::UnitPrice, "12.50", "Ред 1"},
    };
    for (const auto& c : cases) {
        run.document() = agreeing;
        // Row index 2 is the first article row, named Row 1 in the question together with its
        // article's quoted name.
        run.document().articleRows[2][c.column] = QString::fromUtf8(c.text);
        // Answering no makes run return without throwing and store nothing.
        dialogs.expectQuestion(false);
        step.run(PrintStep::kOriginal, context);
        ASSERT_FALSE(dialogs.questions().isEmpty()) << c.what;
        EXPECT_TRUE(dialogs.questions().back().contains(QString::fromUtf8(c.named))) << c.what;
        EXPECT_TRUE(dialogs.questions().back().contains("\"Стока\"")) << c.what;
        EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList()) << c.what;
        EXPECT_FALSE(step.printedOnce()) << c.what;
    }
    // A row that adds up but a total that does not: asked too.
    run.document() = agreeing;
    // NetHome 21.00 against the row's 20.00; answered yes, the print goes on and commits 42.
    run.document().setText(DocumentField::NetHome, "21.00");
    dialogs.expectQuestion(true);
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_TRUE(dialogs.questions().back().contains("21.00"));
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    // Agreeing rows, and a second print of an issued one, ask nothing.
    const qsizetype asked = dialogs.questions().size();
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kCopy, context);
    run.document() = agreeing;
    compose("0000000043", "0000000042");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_EQ(dialogs.questions().size(), asked);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PrintStepTest, NumberThatCannotNameAFileIsRefusedBeforeAnythingIsStored) {
    // A dash with a Cyrillic letter, a slash and a parent-folder path; none can be a file name.
    for (const char* bad : {"42-А", "15/2026", "../x"}) {
        compose(bad, "0000000041");
        EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError) << bad;
        EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList()) << bad;
        EXPECT_EQ(counters(), QStringList({"0000000041|0000000007"}));
        EXPECT_FALSE(step.printedOnce());
    }
}

TEST_F(PrintStepTest, NumberIssuedMeanwhileByAnotherRunIsRefusedUnprinted) {
    // Another run printed 42 and 43 after this document was composed at 41.
    setCounters("0000000043", "0000000007");
    try {
        step.run(PrintStep::kOriginal, context);
        ADD_FAILURE() << "42 printed again";
    } catch (const AppError& e) {
        // Said once, as the record says it.
        EXPECT_EQ(e.message().count("не е отпечатан"), 1) << e.message().toStdString();
    }
    EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_EQ(counters(), QStringList({"0000000043|0000000007"}));
    EXPECT_FALSE(step.printedOnce());

    // A number above what the other run reached is still free.
    compose("0000000044", "0000000041");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_EQ(counters(), QStringList({"0000000044|0000000007"}));
}

// No document is printed that the record could not hold.
TEST_F(PrintStepTest, ARecordThatCannotBeReadStopsThePrintUntouched) {
    // 4096 bytes that are no database.
    const QByteArray garbage(4096, 'x');
    {
        QFile file(start.dbFile("documents.db"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    try {
        step.run(PrintStep::kOriginal, context);
        FAIL() << "printed without a record";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(start.dbFile("documents.db")))
            << e.message().toStdString();
    }
    EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_EQ(counters(), QStringList({"0000000041|0000000007"}));
    QFile file(start.dbFile("documents.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are unchanged: the record was neither overwritten nor remade.
    EXPECT_EQ(file.readAll(), garbage);
}

// The server the start folder names is gone by the time of the print: the message names it and
// says that nothing was printed and the number was not issued.
TEST_F(PrintStepTest, AServerThatIsGoneAtThePrintIsNamedAndNothingIsPrinted) {
    const QString socket = install.file("no-server-here");
    {
        // Points the host at a socket path with nothing behind it; connect_timeout=2 keeps the
        // wait short.
        QFile setting(QDir(start.path()).filePath("server.txt"));
        ASSERT_TRUE(setting.open(QIODevice::WriteOnly));
        setting.write("host=" + socket.toUtf8() + " dbname=firm connect_timeout=2\n");
    }
    try {
        step.run(PrintStep::kOriginal, context);
        FAIL() << "printed without its server";
    } catch (const AppError& e) {
        // The message must name both the socket with the database and the sentence naming number
        // 42.
        for (const QString& told :
             {socket + "/firm", QStringLiteral("Документът не е отпечатан и номерът "
                                               "0000000042 не е издаден.")})
            EXPECT_TRUE(e.message().contains(told)) << e.message().toStdString();
    }
    EXPECT_EQ(QDir(install.file("DB")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_FALSE(step.printedOnce());
}

TEST_F(PrintStepTest, AnotherDocumentsStoredPicturesAreNeverReplaced) {
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    const QByteArray first = install.read("DB/EInvFirm1_0000000042_.bmp");
    // A new composition whose number was typed back to 42.
    compose("0000000042", "0000000042");
    // The copy is refused even though no copy of 42 is stored yet.
    EXPECT_THROW(step.run(PrintStep::kCopy, context), AppError) << "the copy is not stored yet";
    // A stray copy under 42's name; both kinds of print are refused and leave its bytes alone.
    install.write("DB/EInvFirm1_0000000042_copy.bmp", "another document's copy");
    EXPECT_THROW(step.run(PrintStep::kCopy, context), AppError);
    EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError);
    EXPECT_EQ(install.read("DB/EInvFirm1_0000000042_.bmp"), first);
    EXPECT_EQ(install.read("DB/EInvFirm1_0000000042_copy.bmp"), "another document's copy");
}

TEST_F(PrintStepTest, DialogPrintsAtTheChosenDepthAndPlacesItself) {
    QWidget pageWindow;
    pageWindow.setGeometry(100, 50, 1000, 800);
    // The dialog drives a step over the same page, run, image folder, dialogs and shell.
    PrintDialog dialog(page, run, context.imageFolder, &pageWindow, dialogs, shell);
    dialog.build();
    EXPECT_EQ(dialog.windowTitle(), "Принтер");
    EXPECT_EQ(dialog.size(), QSize(225, 193));
    EXPECT_EQ(child<QToolButton>(&dialog, "SpeedButton1")->geometry(), QRect(7, 5, 210, 76));
    EXPECT_EQ(child<QToolButton>(&dialog, "SpeedButton2")->text(), "Отпечатай КОПИЕ на документа");
    EXPECT_EQ(child<QComboBox>(&dialog, "ComboBox1")->currentText(), "8 бита цвят");
    dialog.show();
    // Placed 400 pixels left of the page window's right edge and 40 below its top.
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              QPoint(pageWindow.frameGeometry().left() + pageWindow.frameGeometry().width() - 400,
                     pageWindow.frameGeometry().top() + 40));

    // Index 2 chooses 32-bit colour; offset 28 of a BMP header holds the bits per pixel.
    child<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(2);
    dialogs.expectPrint(std::nullopt);
    child<QToolButton>(&dialog, "SpeedButton2")->click();
    const QByteArray bmp = install.read("DB/EInvFirm1_0000000042_copy.bmp");
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 32);
    EXPECT_TRUE(dialog.printedOnce());

    // A failure is shown in the error box and the dialog stays usable.
    setCounters("0000000050", "0000000007");
    compose("0000000043", "0000000042");
    dialogs.expectError();
    child<QToolButton>(&dialog, "SpeedButton1")->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
}

// The print on both engines.
class PrintStepEngines : public PrintStepTest, public ::testing::WithParamInterface<Engine> {
protected:
    // GetParam in the constructor passes the engine to the base fixture, so the record and the
    // counters live on that engine.
    PrintStepEngines() : PrintStepTest(GetParam()) {}
    // The own firms' register refuses every change of an invoice counter.
    void refuseCounterUpdates() {
        if (start.onServer()) {
            start.exec("Firm.db",
                       "CREATE FUNCTION refuse_counter() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN RAISE EXCEPTION 'counter refused'; END$$");
            start.exec("Firm.db",
                       "CREATE TRIGGER refuse_counter BEFORE UPDATE OF \"Фактура №\" ON \"Firm\" "
                       "FOR EACH ROW EXECUTE FUNCTION refuse_counter()");
        } else {
            start.exec("Firm.db",
                       "CREATE TRIGGER refuse_counter BEFORE UPDATE OF \"Фактура №\" ON \"Firm\" "
                       "BEGIN SELECT RAISE(ABORT, 'counter refused'); END");
        }
    }
};

// This overload takes TestParamInfo, so it can be passed directly as the name generator.
std::string engineName(const ::testing::TestParamInfo<Engine>& engine) {
    return engine.param == Engine::Server ? "Server" : "Files";
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintStepEngines,
                         ::testing::Values(Engine::Files, Engine::Server), engineName);

// The counter's update is the issue's last write: when it fails, the document's record, its
// pictures and the counter are as they were before, and nothing is printed or handed on.
TEST_P(PrintStepEngines, ACounterThatCannotBeUpdatedUndoesTheWholeIssue) {
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    ASSERT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    // The record's bytes, the pictures and the shell log after a successful issue of 42, to be
    // compared after the refused issue.
    const QByteArray record = start.snapshot("documents.db");
    const QStringList stored = pictures();
    // The bitmap and the pdf of 42.
    ASSERT_EQ(stored.size(), 2);
    const QStringList handedOn = shell.log;

    refuseCounterUpdates();
    // 43 is composed; its record row, pictures and hand-off must all be undone when the counter is
    // refused.
    compose("0000000043", "0000000042");
    try {
        step.run(PrintStep::kOriginal, context);
        ADD_FAILURE() << "printed though the counter was not updated";
    } catch (const AppError& e) {
        // The engine's own refusal message is carried through to the caller.
        EXPECT_TRUE(e.message().contains("counter refused")) << e.message().toStdString();
    }
    EXPECT_EQ(start.snapshot("documents.db"), record);
    EXPECT_EQ(pictures(), stored);
    EXPECT_EQ(shell.log, handedOn);
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_FALSE(step.printedOnce());
}

}  // namespace
