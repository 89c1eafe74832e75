#include "platform/AppError.h"
#include "print/PrintStep.h"
#include "print/PrintablePage.h"
#include "print/TPrintDlgNik.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QComboBox>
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
    FakePage() : paper(new QWidget) {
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
    }

    void focusGrid() override { calls << "focus"; }
    void whitenFillInLabels() override {
        calls << "white";
        QPalette p = field->palette();
        p.setColor(QPalette::Window, Qt::white);
        field->setPalette(p);
    }
    void setMarker(const QString& text) override {
        calls << "marker " + text;
        marker->setText(text);
        marker->adjustSize();
    }
    void New() override { calls << "New"; }
    QWidget* sheet() override { return paper.get(); }
    void keepCapture(const QImage& image) override { capture = image; }
    QString documentNumber() const override { return number; }
    void setDocumentNumber(const QString& n) override { number = n; }

    std::unique_ptr<QWidget> paper;
    QLabel *title, *marker, *field;
    QStringList calls;
    QImage capture;
    QString number = QStringLiteral("0000000042");
};

class FakeCommitter : public NumberCommitter {
public:
    void open() override { log << "open"; }
    void write(const QString& field, const QString& number) override {
        if (fail)
            throw AppError(QStringLiteral("database is locked"));
        log << field + "=" + number;
    }
    void close() override { log << "close"; }
    QStringList log;
    bool fail = false;
};

class PrintStepTest : public ::testing::Test {
protected:
    PrintStepTest() {
        QDir(install.path()).mkdir("DB");
        context.imageFolder = install.file("DB");
        context.documentType = QStringLiteral("ФАКТУРА / INVOICE");
    }
    QString stored(const QString& name) const { return install.file("DB/" + name); }

    TempFolder install;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FakePage page;
    FakeCommitter committer;
    QPrinter printer;
    PrintStep step{page, committer, printer};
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
    EXPECT_EQ(PrintStep::counterField(proforma), "Проформа №");
    EXPECT_EQ(PrintStep::counterField("ПРОФОРМА"), "Фактура №");
}

TEST(PrintStepNames, NumbersNormaliseToTenDigits) {
    EXPECT_EQ(PrintStep::normalisedNumber("42"), "0000000042");
    EXPECT_EQ(PrintStep::normalisedNumber("00000000042"), "0000000042");
    EXPECT_EQ(PrintStep::normalisedNumber("12345678901"), "12345678901");
    for (const char* bad : {"", "12a", "-5", "4.2", "Фактура"})
        EXPECT_THROW(PrintStep::normalisedNumber(bad), AppError) << bad;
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
    EXPECT_EQ(committer.log, QStringList({"open", "Фактура №=0000000042", "close"}));
    EXPECT_TRUE(step.printedOnce());
}

TEST_F(PrintStepTest, CancelledDialogStillStoresHandsOffAndCommitsOnce) {
    page.number = "00000000043";
    context.documentType = "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE";
    context.firmRecNo = 2;
    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kCopy, context);
    EXPECT_TRUE(QFile::exists(stored("EProformFirm2_00000000043_copy.bmp")));
    EXPECT_EQ(page.number, "0000000043");
    EXPECT_EQ(committer.log, QStringList({"open", "Проформа №=0000000043", "close"}));

    dialogs.expectPrint(std::nullopt);
    step.run(PrintStep::kOriginal, context);
    EXPECT_TRUE(QFile::exists(stored("EProformFirm2_0000000043_.bmp")));
    EXPECT_EQ(committer.log.size(), 3) << "a second print committed again";
    EXPECT_EQ(shell.log.size(), 2);
}

TEST_F(PrintStepTest, MissingFolderStopsBeforePrintingAndCommitting) {
    context.imageFolder = install.file("no-such-folder");
    try {
        step.run(PrintStep::kOriginal, context);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(install.file("no-such-folder")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_TRUE(committer.log.isEmpty());
    EXPECT_FALSE(step.printedOnce());
    EXPECT_EQ(page.calls.size(), 4);  // the page was marked all the same
}

TEST_F(PrintStepTest, NumberThatIsNotWholeNamesTheFileButIsNotCommitted) {
    page.number = "42-А";
    dialogs.expectPrint(std::nullopt);
    EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError);
    EXPECT_TRUE(QFile::exists(stored("EInvFirm1_42-А_.bmp")));
    EXPECT_EQ(committer.log, QStringList({"open"}));
    EXPECT_FALSE(step.printedOnce());

    committer.fail = true;
    page.number = "42";
    dialogs.expectPrint(std::nullopt);
    EXPECT_THROW(step.run(PrintStep::kOriginal, context), AppError);
    EXPECT_FALSE(step.printedOnce()) << "a failed commit must be tried again";
}

TEST_F(PrintStepTest, DialogPrintsAtTheChosenDepthAndPlacesItself) {
    QWidget pageWindow;
    pageWindow.setGeometry(100, 50, 1000, 800);
    TPrintDlgNik dialog(
        page, committer, [this] { return context; }, &pageWindow);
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
    context.imageFolder = install.file("gone");
    dialogs.expectError();
    dialog.SpeedButton1->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
}

}  // namespace
