#include "document/ComposeDocument.h"
#include "document/DocumentNumber.h"
#include "document/InvoiceRun.h"
#include "platform/AppError.h"
#include "print/PrintDialog.h"
#include "print/PrintStep.h"
#include "print/PrintablePage.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QToolButton>
#include <QtEndian>

namespace {

// A page of the real size with a few labels, recording what printing asks of it.
class FakePage : public PrintablePage {
public:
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
    void whitenFillInLabels() override {
        calls << "white";
        QPalette p = field->palette();
        p.setColor(QPalette::Window, Qt::white);
        field->setPalette(p);
    }
    void New() override { calls << "New"; }
    QWidget* sheet() override { return paper.get(); }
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
    explicit PrintStepTest(Engine engine = Engine::Files) : start(engine) {
        QDir(install.path()).mkdir("DB");
        context.imageFolder = install.file("DB");
        setCounters("0000000041", "0000000007");
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        compose("0000000042", "0000000041");
    }
    QString stored(const QString& name) const { return install.file("DB/" + name); }
    void setCounters(const QString& invoices, const QString& proformas) {
        start.exec("Firm.db",
                   "UPDATE \"Firm\" SET \"Фактура №\" = ?, \"Проформа №\" = ? WHERE rowid = 1",
                   {invoices, proformas});
    }
    QStringList counters() const {
        return start.rows("Firm.db", "SELECT \"Фактура №\", \"Проформа №\" FROM \"Firm\"");
    }
    // Every stored picture with a digest of its bytes.
    QStringList pictures() const {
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
        run.startNewDocument(counterRead);
        run.document().number = number;
    }

    TempFolder install;
    StartFolder start;
    InvoiceRun run{start.path()};
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FakePage page{run};
    QPrinter printer;
    PrintStep step{page, run, printer};
    PrintStep::Context context;
};

TEST(PrintStepNames, FileNamesFollowTypeFirmNumberAndKind) {
    const QString invoice = "ФАКТУРА / INVOICE";
    const QString proforma = "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE";
    EXPECT_EQ(PrintStep::fileName(invoice, 1, "0000000042", PrintStep::kOriginal),
              "EInvFirm1_0000000042_.bmp");
    EXPECT_EQ(PrintStep::fileName(invoice, 1, "0000000042", PrintStep::kCopy),
              "EInvFirm1_0000000042_copy.bmp");
    EXPECT_EQ(PrintStep::fileName(proforma, 3, "0000000007", PrintStep::kCopy),
              "EProformFirm3_0000000007_copy.bmp");
    EXPECT_EQ(PrintStep::fileName("Кредитно известие", 12, "x1", PrintStep::kOriginal),
              "EInvFirm12_x1_.bmp");
    EXPECT_EQ(CounterField(proforma), "Проформа №");
    EXPECT_EQ(CounterField("ПРОФОРМА"), "Фактура №");
}

TEST(PrintStepNames, NumbersNormaliseToTenDigits) {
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

    EXPECT_EQ(page.calls, QStringList({"focus", "white", "marker Оригинал / Original", "New"}));
    EXPECT_EQ(page.marker->text(), "Оригинал / Original");
    const QString bmp = stored("EInvFirm1_0000000042_.bmp");
    ASSERT_TRUE(QFile::exists(bmp));
    QImage back(bmp);
    EXPECT_EQ(back.size(), QSize(859, 1168));
    EXPECT_EQ(page.capture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(page.capture.pixel(45, 205), qRgb(255, 255, 255)) << "the field was not whitened";

    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    QFile beside(stored("EInvFirm1_0000000042_.pdf"));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = beside.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF-"));
    EXPECT_TRUE(pdfBytes.contains("/FontFile")) << "the page's text should stay text";

    EXPECT_EQ(shell.log, QStringList({"printFile " + bmp}));
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_TRUE(step.printedOnce());
}

TEST_F(PrintStepTest, CancelledDialogStillStoresHandsOffAndCommitsOnce) {
    start.exec("Firm.db", "INSERT INTO Firm (\"Фактура №\", \"Проформа №\") VALUES (?, ?)",
               {"0000000003", "0000000042"});
    run.settings().setLine(DocumentSettings::DocumentType, "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE");
    run.firmRecNo = 2;
    compose("00000000043", "0000000042");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kCopy, context);
    EXPECT_TRUE(QFile::exists(stored("EProformFirm2_0000000043_copy.bmp")));
    EXPECT_EQ(run.document().number, "0000000043");
    EXPECT_EQ(counters(), QStringList({"0000000041|0000000007", "0000000003|0000000043"}));

    // A second print of the same document replaces its own pictures and issues nothing.
    setCounters("0000000041", "0000000007");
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
    context.imageFolder = install.file("DB/new/folder");
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_TRUE(QFile::exists(install.file("DB/new/folder/EInvFirm1_0000000042_.bmp")));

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
    EXPECT_EQ(shell.log.size(), 1);
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_FALSE(step.printedOnce());
}

TEST_F(PrintStepTest, NumberThatCannotNameAFileIsRefusedBeforeAnythingIsStored) {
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
    EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError);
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
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(PrintStepTest, AnotherDocumentsStoredPicturesAreNeverReplaced) {
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    const QByteArray first = install.read("DB/EInvFirm1_0000000042_.bmp");
    // A new composition whose number was typed back to 42.
    compose("0000000042", "0000000042");
    EXPECT_THROW(step.run(PrintStep::kCopy, context), AppError) << "the copy is not stored yet";
    install.write("DB/EInvFirm1_0000000042_copy.bmp", "another document's copy");
    EXPECT_THROW(step.run(PrintStep::kCopy, context), AppError);
    EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError);
    EXPECT_EQ(install.read("DB/EInvFirm1_0000000042_.bmp"), first);
    EXPECT_EQ(install.read("DB/EInvFirm1_0000000042_copy.bmp"), "another document's copy");
}

TEST_F(PrintStepTest, DialogPrintsAtTheChosenDepthAndPlacesItself) {
    QWidget pageWindow;
    pageWindow.setGeometry(100, 50, 1000, 800);
    PrintDialog dialog(page, run, context.imageFolder, &pageWindow);
    EXPECT_EQ(dialog.windowTitle(), "Принтер");
    EXPECT_EQ(dialog.size(), QSize(225, 193));
    EXPECT_EQ(dialog.SpeedButton1->geometry(), QRect(7, 5, 210, 76));
    EXPECT_EQ(dialog.SpeedButton2->text(), "Отпечатай КОПИЕ на документа");
    EXPECT_EQ(dialog.ComboBox1->currentText(), "8 бита цвят");
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              QPoint(pageWindow.frameGeometry().left() + pageWindow.frameGeometry().width() - 400,
                     pageWindow.frameGeometry().top() + 40));

    dialog.ComboBox1->setCurrentIndex(2);
    dialogs.expectPrint(std::nullopt);
    dialog.SpeedButton2->click();
    const QByteArray bmp = install.read("DB/EInvFirm1_0000000042_copy.bmp");
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 32);
    EXPECT_TRUE(dialog.printedOnce());

    // A failure is shown in the error box and the dialog stays usable.
    setCounters("0000000050", "0000000007");
    compose("0000000043", "0000000042");
    dialogs.expectError();
    dialog.SpeedButton1->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
}

// The print on both engines.
class PrintStepEngines : public PrintStepTest, public ::testing::WithParamInterface<Engine> {
protected:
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
    const QByteArray record = start.snapshot("documents.db");
    const QStringList stored = pictures();
    ASSERT_EQ(stored.size(), 2);
    const QStringList handedOn = shell.log;

    refuseCounterUpdates();
    compose("0000000043", "0000000042");
    try {
        step.run(PrintStep::kOriginal, context);
        ADD_FAILURE() << "printed though the counter was not updated";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("counter refused")) << e.message().toStdString();
    }
    EXPECT_EQ(start.snapshot("documents.db"), record);
    EXPECT_EQ(pictures(), stored);
    EXPECT_EQ(shell.log, handedOn);
    EXPECT_EQ(counters(), QStringList({"0000000042|0000000007"}));
    EXPECT_FALSE(step.printedOnce());
}

}  // namespace
