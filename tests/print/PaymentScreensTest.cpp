// The issued documents screen at work: what is paid and owed in the list and its filters, a
// payment asked through the dialogs, the summary per customer, and a document sent by e-mail
// through the desktop's "xdg-email" with its stored PDF attached.

#include "core/document/InvoiceRun.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocumentList.h"
#include "core/record/NumberCommit.h"
#include "gui/print/DocumentPaymentsWindow.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "gui/print/IssuedDocumentsWindow.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/UnreachableDesktop.h"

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
    explicit TwoInvoices(IssuedDocumentsWindow::Exports exports = {})
        : window(start.dbFolder(), base.file("pictures"), dialogs, shell, std::move(exports)) {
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
                     "EInvFirm1_00000000" + number + "_.pdf", dialogs);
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
        window.findChild<QTableView*>("Grid")->setCurrentIndex(
            window.list().index(rowOf(number), 0));
    }
    // Clicks a button of the window by its object name.
    void click(const char* button) const { window.findChild<QToolButton*>(button)->click(); }

    TempFolder base;
    StartFolder start;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    IssuedDocumentsWindow window;
};

TEST(PaymentScreens, TheListShowsWhatIsPaidAndOwedAndFiltersByIt) {
    TwoInvoices r;
    const int alpha = r.rowOf("0000000042"), beta = r.rowOf("0000000043");
    EXPECT_EQ(r.cell(alpha, IssuedDocumentList::Due), "232.84");
    EXPECT_EQ(r.cell(alpha, IssuedDocumentList::Status), "неплатена");
    EXPECT_EQ(r.cell(beta, IssuedDocumentList::Status), "просрочена (6 дни)");

    // "Плащане…" proposes what remains, today and the usual way, in one form; the list
    // follows.
    r.choose("0000000042");
    r.dialogs.expectPayment({{"32.84", QDate(2026, 3, 25), "в брой"}});
    r.click("Pay");
    ASSERT_TRUE(r.dialogs.allAnswered());
    ASSERT_EQ(r.dialogs.paymentForms().size(), 1u);
    const PaymentForm& proposed = r.dialogs.paymentForms()[0];
    EXPECT_EQ(proposed.amount, "232.84");
    EXPECT_EQ(proposed.amountLabel, "Сума (EUR), дължимо 232.84:");
    EXPECT_EQ(proposed.date, QDate(2026, 3, 26));
    EXPECT_EQ(proposed.way, "по банка");
    const int paid = r.rowOf("0000000042");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Paid), "32.84");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Due), "200.00");
    EXPECT_EQ(r.cell(paid, IssuedDocumentList::Status), "частично платена");

    // More than is due, a date in the future and no amount are refused with a message; a
    // cancelled form writes nothing either.
    struct Refused {
        const char* amount;
        QDate date;
        const char* told;
    };
    for (const Refused& c : {Refused{"200.01", QDate(2026, 3, 25), "се дължат 200.00"},
                             Refused{"1", QDate(2026, 3, 27), "в бъдещето"},
                             Refused{"1О", QDate(2026, 3, 25), "не е сума"}}) {
        r.dialogs.expectPayment({{QString::fromUtf8(c.amount), c.date, "по банка"}});
        r.dialogs.expectError();
        r.click("Pay");
        EXPECT_TRUE(r.dialogs.allAnswered());
        EXPECT_TRUE(r.dialogs.errors().constLast().contains(QString::fromUtf8(c.told)))
            << r.dialogs.errors().constLast().toStdString();
    }
    r.dialogs.expectPayment(std::nullopt);
    r.click("Pay");
    EXPECT_EQ(r.cell(r.rowOf("0000000042"), IssuedDocumentList::Paid), "32.84");

    for (const auto& [filter, shown] : {std::pair{0, 2}, {1, 2}, {2, 1}}) {
        auto* owing = r.window.findChild<QComboBox*>("Owing");
        owing->setCurrentIndex(filter);
        owing->activated(filter);
        EXPECT_EQ(r.window.list().rowCount(), shown) << owing->currentText().toStdString();
    }
    EXPECT_EQ(r.cell(0, IssuedDocumentList::Number), "0000000043");
}

// With nothing chosen, a button says what to choose, through the window's own dialogs.
TEST(PaymentScreens, AButtonWithNothingChosenSaysWhatToChoose) {
    TwoInvoices r;
    r.window.findChild<QTableView*>("Grid")->setCurrentIndex(QModelIndex());
    UnreachableDesktop elsewhere;
    const struct {
        const char* button;
        const char* told;
    } cases[] = {
        {"Pay", "Изберете фактура от списъка."},
        {"Mail", "Изберете документ от списъка."},
        {"EInvoice", "Изберете документ от списъка."},
        {"Ledger", "Изберете месец за дневника."},  // all the months shown
    };
    for (const auto& c : cases) {
        const qsizetype before = r.dialogs.messages().size();
        r.dialogs.expectMessage();
        r.click(c.button);
        EXPECT_EQ(r.dialogs.messages().mid(before), QStringList{QString::fromUtf8(c.told)})
            << c.button;
    }
    EXPECT_TRUE(r.shell.log.isEmpty());
}

TEST(PaymentScreens, TheSummaryTellsEachCustomersDueOverdueAndOldestUnpaid) {
    TwoInvoices r;
    r.click("Summary");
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

QStringList rowsOf(const QTableWidget& table) {
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
        rows << cells.join('|');
    }
    return rows;
}

// An opened invoice lists its payments beside its page; a mistaken one is undone there by a
// reversing row, once, and the list of documents follows.
TEST(PaymentScreens, TheOpenedInvoiceListsItsPaymentsAndUndoesAMistakenOne) {
    TwoInvoices r;
    // The payment form, the questions and the messages of the list, of the opened page and of
    // its payments all go to the dialogs the window was given.
    UnreachableDesktop elsewhere;
    r.choose("0000000042");
    r.dialogs.expectPayment({{"100", QDate(2026, 3, 20), "по банка"}});
    r.click("Pay");
    r.dialogs.expectPayment({{"32.84", QDate(2026, 3, 25), "в брой"}});
    r.click("Pay");
    r.window.openRow(r.rowOf("0000000042"));
    DocumentPaymentsWindow* payments = r.window.viewer().payments();
    ASSERT_TRUE(payments);
    EXPECT_TRUE(payments->isVisible());
    EXPECT_EQ(payments->windowTitle(), "Плащания по фактура № 0000000042");
    auto* grid = payments->findChild<QTableWidget*>("PaymentsGrid");
    auto* due = payments->findChild<QLabel*>("DueLine");
    auto* reverse = payments->findChild<QToolButton*>("ReversePayment");
    ASSERT_TRUE(grid && due && reverse);
    EXPECT_EQ(rowsOf(*grid),
              QStringList({"20.03.2026|100.00|EUR|по банка|", "25.03.2026|32.84|EUR|в брой|"}));
    EXPECT_EQ(due->text(),
              "За плащане 232.84 EUR, платено 132.84, дължимо 100.00: частично платена");

    // Declined, nothing is written; confirmed, a reversing row of today.
    grid->setCurrentCell(0, 0);
    r.dialogs.expectQuestion(false);
    reverse->click();
    EXPECT_EQ(grid->rowCount(), 2);
    r.dialogs.expectQuestion(true);
    reverse->click();
    ASSERT_TRUE(r.dialogs.allAnswered());
    EXPECT_TRUE(r.dialogs.questions().constLast().contains(
        "плащането от 20.03.2026, 100.00 EUR по банка, по фактура № 0000000042"))
        << r.dialogs.questions().constLast().toStdString();
    EXPECT_EQ(rowsOf(*grid), QStringList({"20.03.2026|100.00|EUR|по банка|сторнирано",
                                          "25.03.2026|32.84|EUR|в брой|",
                                          "26.03.2026|-100.00|EUR|сторно|сторно на плащане"}));
    EXPECT_EQ(r.cell(r.rowOf("0000000042"), IssuedDocumentList::Due), "200.00");

    // The undone payment and the reversing row are not undone again; nothing chosen is told.
    for (const int row : {0, 2, -1}) {
        grid->setCurrentCell(row, 0);
        r.dialogs.expectMessage();
        reverse->click();
        EXPECT_TRUE(r.dialogs.allAnswered()) << row;
    }
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(r.cell(r.rowOf("0000000042"), IssuedDocumentList::Due), "200.00");

    // A payment recorded from the list while the invoice is open shows beside its page.
    r.dialogs.expectPayment({{"10", QDate(2026, 3, 26), "с карта"}});
    r.click("Pay");
    EXPECT_EQ(rowsOf(*grid).value(3), "26.03.2026|10.00|EUR|с карта|");

    // An invoice without payments says so and offers nothing to undo.
    r.window.openRow(r.rowOf("0000000043"));
    payments = r.window.viewer().payments();
    ASSERT_TRUE(payments);
    grid = payments->findChild<QTableWidget*>("PaymentsGrid");
    EXPECT_EQ(rowsOf(*grid).value(0).section('|', 0, 0), "Няма записани плащания.");
    EXPECT_FALSE(payments->findChild<QToolButton*>("ReversePayment")->isEnabled());
}

// A stand-in "xdg-email" that writes each argument on a line of its own into `log` and ends
// with `status`.
void writeStandIn(const TempFolder& bin, const QString& log, int status = 0) {
    bin.write("xdg-email", ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log +
                            "'\nexit " + QString::number(status) + "\n")
                               .toUtf8());
    QFile::setPermissions(bin.file("xdg-email"), QFile::ReadOwner | QFile::ExeOwner);
}

TEST(PaymentScreens, MailOpensTheMailProgramWithTheStoredPdfAttached) {
    TwoInvoices r;
    TempFolder bin;
    const QString log = bin.file("arguments.txt");
    writeStandIn(bin, log);
    ScopedEnv path("PATH", bin.path().toUtf8().constData());
    r.choose("0000000042");
    r.click("Mail");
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

// No mail program is told by xdg-email's missing or by its status 3 (it found none to open);
// another failure by its code. Each time the folder of the PDF is offered.
TEST(PaymentScreens, WithoutAMailProgramTheFolderOfThePdfIsOffered) {
    const struct {
        std::optional<int> status;  // of the stand-in; none: no xdg-email at all
        const char* told;
    } cases[] = {
        {std::nullopt, "Няма настроена програма за електронна поща."},
        {3, "Няма настроена програма за електронна поща."},
        {4, "Програмата за електронна поща не се отвори (xdg-email: код 4)."},
    };
    for (const auto& c : cases) {
        TwoInvoices r;
        TempFolder bin;
        if (c.status)
            writeStandIn(bin, bin.file("arguments.txt"), *c.status);
        ScopedEnv path("PATH", bin.path().toUtf8().constData());
        UnreachableDesktop elsewhere;
        r.choose("0000000042");
        r.dialogs.expectQuestion(true);
        r.click("Mail");
        EXPECT_TRUE(r.dialogs.allAnswered());
        EXPECT_TRUE(r.dialogs.questions().value(0).startsWith(QString::fromUtf8(c.told)))
            << r.dialogs.questions().value(0).toStdString();
        EXPECT_EQ(r.shell.log.constLast(), "openFolder " + r.base.file("pictures"));
        EXPECT_EQ(r.shell.log.size(), c.status ? 2 : 1);
    }
}

TEST(PaymentScreens, ADocumentWithoutItsStoredPdfStartsNoMail) {
    TwoInvoices r;
    r.choose("0000000043");
    r.dialogs.expectMessage();
    r.click("Mail");
    EXPECT_TRUE(r.dialogs.messages().value(0).contains("PDF"));
    EXPECT_TRUE(r.shell.log.isEmpty());
}

// The e-invoices written to go with a message are removed a day later, when the next one is
// made; the newer ones stay for the mail program that may still read them.
TEST(PaymentScreens, MailFilesOlderThanADayAreRemovedWithTheNextMail) {
    TwoInvoices r({[](const IssuedDocument&) { return QByteArray("<Invoice/>"); }, {}, {}, {}});
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* name;
        QDateTime changed;
        bool kept;
    } files[] = {
        {"e-invoice-0000000040.xml", now.addDays(-3), false},
        {"e-invoice-0000000041.xml", now.addSecs(-25 * 3600), false},
        {"e-invoice-0000000039.xml", now.addSecs(-3600), true},
    };
    QDir(r.base.path()).mkpath("pictures/mail");
    for (const auto& f : files) {
        QFile file(r.base.file("pictures/mail/") + f.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Invoice/>");
        file.flush();
        ASSERT_TRUE(file.setFileTime(f.changed, QFileDevice::FileModificationTime));
    }
    TempFolder bin;
    writeStandIn(bin, bin.file("arguments.txt"));
    ScopedEnv path("PATH", bin.path().toUtf8().constData());
    r.choose("0000000042");
    r.click("Mail");
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(r.base.file("pictures/mail/") + f.name), f.kept) << f.name;
    const QString made = r.base.file("pictures/mail/e-invoice-0000000042.xml");
    EXPECT_TRUE(QFile::exists(made));
    QFile log(bin.file("arguments.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).split('\n').contains(made));
}

}  // namespace
