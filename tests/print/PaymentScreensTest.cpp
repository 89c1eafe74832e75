// The issued documents screen at work: what is paid and owed in the list and its filters, a
// payment asked through the dialogs, the summary per customer, and a document sent by e-mail
// through the desktop's "xdg-email" with its stored PDF attached.

#include "document/InvoiceRun.h"
#include "print/DocumentRecord.h"
#include "print/IssuedDocumentList.h"
#include "print/IssuedDocumentsWindow.h"
#include "print/NumberCommit.h"
#include "registers/StartFolder.h"
#include "support/RecordingShell.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>

namespace {

using F = DocumentField;

// Invoice 42 of Алфа (232.84, to be paid by 30.03.2026, its PDF stored) and invoice 43 of
// Бета (100.00, due on its day of issue, 20.03.2026); the screen looks on 26.03.2026.
struct TwoInvoices {
    TwoInvoices() {
        QDir(base.path()).mkdir("pictures");
        base.write("pictures/EInvFirm1_0000000042_.pdf", "%PDF-1.4 invoice 42 as printed");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        issue("42", "Алфа Трейд ЕООД", "232.84", "30.03.2026");
        issue("43", "Бета ООД", "100.00", "");
        window.setToday(QDate(2026, 3, 26));
        window.showList();
    }
    void issue(const QString& number, const QString& customer, const QString& payable,
               const QString& payBy) {
        InvoiceRun run(start.path());
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        Document& d = run.document();
        d.number = number;
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ 00000000" + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::PayableHome, payable);
        d.setText(F::PaymentDate, payBy);
        d.markAmounts("EUR", "BGN");
        run.startNewDocument(start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\"").value(0));
        CommitNumber(run, "EInvFirm1_00000000" + number + "_.bmp",
                     "EInvFirm1_00000000" + number + "_.pdf");
    }
    QString cell(int row, IssuedDocumentList::Column column) const {
        return window.list().index(row, column).data().toString();
    }
    int rowOf(const QString& number) const {
        for (int row = 0; row < window.list().rowCount(); ++row)
            if (cell(row, IssuedDocumentList::Number) == number)
                return row;
        return -1;
    }
    void choose(const QString& number) const {
        window.Grid->setCurrentIndex(window.list().index(rowOf(number), 0));
    }

    TempFolder base;
    StartFolder start;
    ScriptedDialogs dialogs;
    IssuedDocumentsWindow window{start.dbFolder(), base.file("pictures")};
};

TEST(PaymentScreens, TheListShowsWhatIsPaidAndOwedAndFiltersByIt) {
    TwoInvoices r;
    const int alpha = r.rowOf("0000000042"), beta = r.rowOf("0000000043");
    EXPECT_EQ(r.cell(alpha, IssuedDocumentList::Due), "232.84");
    EXPECT_EQ(r.cell(alpha, IssuedDocumentList::Status), "неплатена");
    EXPECT_EQ(r.cell(beta, IssuedDocumentList::Status), "просрочена (6 дни)");

    // "Плащане…" proposes what remains; the list and the payments line follow.
    r.choose("0000000042");
    r.dialogs.expectInput("32.84");
    r.dialogs.expectInput("25.03.2026");
    r.dialogs.expectInput("в брой");
    r.window.Pay->click();
    ASSERT_TRUE(r.dialogs.allAnswered());
    EXPECT_EQ(r.dialogs.shown()[0].preset, "232.84");
    EXPECT_EQ(r.dialogs.shown()[1].preset, "26.03.2026");
    const int paid = r.rowOf("0000000042");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Paid), "32.84");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Due), "200.00");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Status), "частично платена");
    EXPECT_EQ(r.window.Payments->text(), "Плащания: 25.03.2026 32.84 EUR в брой");

    // More than is due, and a date in the future, are refused with a message.
    struct Refused {
        const char* amount;
        const char* date;
    };
    for (const Refused& c : {Refused{"200.01", "25.03.2026"}, Refused{"1", "27.03.2026"}}) {
        r.dialogs.expectInput(QString::fromUtf8(c.amount));
        r.dialogs.expectInput(QString::fromUtf8(c.date));
        r.dialogs.expectInput("по банка");
        r.dialogs.expectError();
        r.window.Pay->click();
        EXPECT_TRUE(r.dialogs.allAnswered());
    }
    EXPECT_TRUE(r.dialogs.errors().value(0).contains("се дължат 200.00"));
    EXPECT_TRUE(r.dialogs.errors().value(1).contains("в бъдещето"));

    for (const auto& [filter, shown] : {std::pair{0, 2}, {1, 2}, {2, 1}}) {
        r.window.Owing->setCurrentIndex(filter);
        r.window.Owing->activated(filter);
        EXPECT_EQ(r.window.list().rowCount(), shown) << r.window.Owing->currentText().toStdString();
    }
    EXPECT_EQ(r.cell(0, IssuedDocumentList::Number), "0000000043");
}

TEST(PaymentScreens, TheSummaryTellsEachCustomersDueOverdueAndOldestUnpaid) {
    TwoInvoices r;
    r.window.Summary->click();
    auto* table = r.window.findChild<QTableWidget*>("SummaryGrid");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 2);
    const auto row = [&](int at) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(at, column)->text();
        return cells.join('|');
    };
    EXPECT_EQ(row(0), "Алфа Трейд ЕООД|232.84|0.00|20.03.2026|EUR");
    EXPECT_EQ(row(1), "Бета ООД|100.00|100.00|20.03.2026|EUR");
}

// A stand-in "xdg-email" that writes each argument on a line of its own into `log`.
void writeStandIn(const TempFolder& bin, const QString& log) {
    bin.write(
        "xdg-email",
        ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log + "'\n").toUtf8());
    QFile::setPermissions(bin.file("xdg-email"), QFile::ReadOwner | QFile::ExeOwner);
}

TEST(PaymentScreens, MailOpensTheMailProgramWithTheStoredPdfAttached) {
    TwoInvoices r;
    TempFolder bin;
    const QString log = bin.file("arguments.txt");
    writeStandIn(bin, log);
    ScopedEnv path("PATH", bin.path().toUtf8().constData());
    r.choose("0000000042");
    r.window.Mail->click();
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(log) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(100);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "xdg-email was not started";
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 7);
    EXPECT_EQ(args.mid(0, 3), QStringList({"--utf8", "--subject",
                                           "Фактура № 0000000042 от "
                                           "20.03.2026"}));
    EXPECT_TRUE(args.contains("Hello,")) << args.join(" | ").toStdString();
    const qsizetype attach = args.indexOf("--attach");
    ASSERT_GE(attach, 0);
    QFile pdf(args.value(attach + 1));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << args.value(attach + 1).toStdString();
    EXPECT_EQ(pdf.readAll(), "%PDF-1.4 invoice 42 as printed");
}

TEST(PaymentScreens, WithoutAMailProgramTheFolderOfThePdfIsOffered) {
    TwoInvoices r;
    TempFolder empty;
    ScopedEnv path("PATH", empty.path().toUtf8().constData());
    RecordingShell shell;
    r.choose("0000000042");
    r.dialogs.expectQuestion(true);
    r.window.Mail->click();
    EXPECT_TRUE(r.dialogs.allAnswered());
    EXPECT_TRUE(r.dialogs.questions().value(0).contains("програма за електронна поща"));
    EXPECT_EQ(shell.log, QStringList{"openFolder " + r.base.file("pictures")});

    // A document whose PDF is not stored is told, and nothing is started.
    r.choose("0000000043");
    r.dialogs.expectMessage();
    r.window.Mail->click();
    EXPECT_TRUE(r.dialogs.messages().value(0).contains("PDF"));
    EXPECT_EQ(shell.log.size(), 1);
}

}  // namespace
