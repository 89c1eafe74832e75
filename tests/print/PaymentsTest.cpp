// Payments beside the record of issued documents: what an invoice owes through its payments,
// notes and reversing rows; what is refused; payments written once and covered by the chain;
// two desks paying one invoice at once; a desk killed while it pays.

#include "cli/ExportCommand.h"
#include "core/document/InvoiceRun.h"
#include "core/exports/RecordDocuments.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/NumberCommit.h"
#include "core/record/PaymentBook.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using F = DocumentField;
using Engine = StartFolder::Engine;
using Kind = IssuedDocument::Kind;
using Status = AmountDue::Status;

// Reads a decimal text through Amount::read, so every case and payment can give its sums as plain
// strings such as "232.84".
Amount A(const char* text) {
    return Amount::read(QString::fromLatin1(text));
}

// Names each engine's instantiation in the test output; any engine other than Server reads as
// Files.
std::string engineName(Engine engine) {
    return engine == Engine::Server ? "Server" : "Files";
}

// What is owed, weighed on a day given: the due date is 30.03.2026.
struct DueCase {
    // One row of the table below: paid, credited and debited are the sums already set against the
    // 232.84 invoice, and due, status and daysOverdue are what AmountDue::of must give on the day
    // today.
    const char* name;
    Kind kind;
    const char* paid;
    const char* credited;
    const char* debited;
    QDate today;
    const char* due;
    Status status;
    int daysOverdue;
};

// Shared by every case: a case whose today equals it is still not late, and one day later gives
// daysOverdue 1.
const QDate kDueDate(2026, 3, 30);

// Worked rows: PartlyPaidAndLate owes 232.84 - 100 = 132.84 and on 9 April is 10 days past 30
// March, and lateness wins over partly paid in the status. CreditNoteClosesIt has 200 + 32.84 =
// 232.84 set against it, so it is Paid with no days counted even in May. DebitNoteAddsToIt is paid
// the full 232.84 yet still owes the debit note's 10.
const DueCase kDueCases[] = {
    {"Unpaid", Kind::Invoice, "0", "0", "0", {2026, 3, 20}, "232.84", Status::Unpaid, 0},
    {"DueTodayIsNotLate", Kind::Invoice, "0", "0", "0", kDueDate, "232.84", Status::Unpaid, 0},
    {"OneDayLate", Kind::Invoice, "0", "0", "0", {2026, 3, 31}, "232.84", Status::Overdue, 1},
    {"PartlyPaid", Kind::Invoice, "100", "0", "0", {2026, 3, 20}, "132.84", Status::PartlyPaid, 0},
    {"PartlyPaidAndLate",
     Kind::Invoice,
     "100",
     "0",
     "0",
     {2026, 4, 9},
     "132.84",
     Status::Overdue,
     10},
    {"PaidInFull", Kind::Invoice, "232.84", "0", "0", {2027, 1, 1}, "0", Status::Paid, 0},
    // A payment and its reversing row sum to nothing.
    {"PaymentReversed", Kind::Invoice, "0", "0", "0", {2026, 3, 20}, "232.84", Status::Unpaid, 0},
    {"CreditNoteCitingIt",
     Kind::Invoice,
     "0",
     "32.84",
     "0",
     {2026, 3, 20},
     "200",
     Status::PartlyPaid,
     0},
    {"CreditNoteClosesIt", Kind::Invoice, "200", "32.84", "0", {2026, 5, 1}, "0", Status::Paid, 0},
    {"DebitNoteAddsToIt",
     Kind::Invoice,
     "232.84",
     "0",
     "10",
     {2026, 3, 20},
     "10",
     Status::PartlyPaid,
     0},
    {"ProformaOwesNothing", Kind::Proforma, "0", "0", "0", {2027, 1, 1}, "0", Status::None, 0},
    {"CreditNoteOwesNothing", Kind::CreditNote, "0", "0", "0", {2027, 1, 1}, "0", Status::None, 0},
};

// Carries nothing of its own; each instance takes everything from its DueCase.
class AmountDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(AmountDueTest, WeighsPaymentsAndNotesAgainstTheDayGiven) {
    const DueCase& c = GetParam();
    // Every case weighs the same 232.84 total and due date, so only the paid, credited and debited
    // sums and the day vary.
    AmountDue::Facts f{c.kind, A("232.84"), A(c.paid), A(c.credited), A(c.debited), kDueDate};
    const AmountDue::Due due = AmountDue::of(f, c.today);
    // Only an invoice owes anything: for a proforma or a credit note the expected due is the empty
    // Amount, whatever the row's due text says.
    EXPECT_EQ(due.due, c.kind == Kind::Invoice ? A(c.due) : Amount());
    EXPECT_EQ(due.status, c.status);
    EXPECT_EQ(due.daysOverdue, c.daysOverdue);
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, AmountDueTest, ::testing::ValuesIn(kDueCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AmountDueText, NamesTheDaysOverdue) {
    // The day count takes one word form at 1 and another at 12, and a partly paid status carries
    // no count at all.
    EXPECT_EQ(AmountDue::statusText({A("5"), Status::Overdue, 12}), "просрочена (12 дни)");
    EXPECT_EQ(AmountDue::statusText({A("5"), Status::Overdue, 1}), "просрочена (1 ден)");
    EXPECT_EQ(AmountDue::statusText({A("5"), Status::PartlyPaid, 0}), "частично платена");
}

// A start folder whose record holds invoice 42 (232.84, to be paid by 30.03.2026), invoice 43
// (100.00, no payment date: due on its day of issue), a credit note 44 citing 42 (32.84) and
// a debit note 45 citing 42 (10.00), and a proforma.
class FourAndAProforma {
public:
    // The invoice counter starts at 41, so the numbers 42 to 45 issued next follow it in order.
    // The proforma comes last, after the document type is switched, and reads its own counter.
    explicit FourAndAProforma(Engine engine) : start(engine) {
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        issue("42", "Алфа Трейд ЕООД", "232.84", "30.03.2026");
        issue("43", "Бета ООД", "100.00");
        // Indices 1 and 2 of noteTypes give the credit and the debit note; the reference line ends
        // in the cited number 42, which sets both notes against invoice 42.
        issue("44", "Алфа Трейд ЕООД", "32.84", {}, DocumentChoices::noteTypes()[1], "42");
        issue("45", "Алфа Трейд ЕООД", "10.00", {}, DocumentChoices::noteTypes()[2], "42");
        run.settings().setLine(DocumentSettings::DocumentType, DocumentChoices::kProforma);
        issue("7", "Гама АД", "500.00", {}, {}, {}, DocumentChoices::kProforma);
    }
    // Builds each document from an empty Document: title, number line, customer, payment date,
    // note kind and reference, payable sum and one article row. Then it reads the counter that
    // matches the title and commits the number with its picture and pdf names, as a print would.
    void issue(const QString& number, const QString& customer, const QString& payable,
               const QString& payBy = {}, const QString& noteKind = {}, const QString& cites = {},
               const QString& title = "ФАКТУРА / INVOICE") {
        Document& d = run.document();
        d = Document();
        d.number = number;
        d.setText(F::Title, title);
        d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::PaymentDate, payBy);
        d.setText(F::NoteKind, noteKind);
        // The note is shown only when a note kind is given, so 42, 43 and the proforma go in as
        // plain documents.
        d.noteShown = !noteKind.isEmpty();
        d.setText(F::NoteReference, "към фактура № / to invoice No: " + cites);
        d.setText(F::PayableHome, payable);
        d.articleRows = {{"Пор. №", "Наименование"}, {"1", "Тонер касета", "бр.", "3"}};
        // EUR is the home mark here; the payment rows read later carry EUR as their currency.
        d.markAmounts("EUR", "BGN");
        // A proforma is numbered from its own counter column, and every other title from the
        // invoice counter.
        const QString counter = title == DocumentChoices::kProforma ? "Проформа №" : "Фактура №";
        run.startNewDocument(
            start.rows("Firm.db", "SELECT \"" + counter + "\" FROM \"Firm\"").value(0));
        CommitNumber(run, "EInvFirm1_" + number + "_.bmp", "EInvFirm1_" + number + "_.pdf",
                     dialogs);
    }
    // Numbers are stored padded to ten digits, so "42" is looked up as 0000000042. The number is
    // spliced into the SQL text, so only the digit strings these tests pass reach it.
    qint64 idOf(const QString& number) const {
        return start
            .rows("documents.db", "SELECT id FROM documents WHERE number = '" +
                                      number.rightJustified(10, '0') + "'")
            .value(0)
            .toLongLong();
    }
    // A bank payment of the given sum against the document's id, dated 25.03.2026 unless another
    // day is given; the sum goes through A, so "60.01" keeps its cents.
    RecordPayments::Payment payment(const QString& number, const char* amount,
                                    QDate on = {2026, 3, 25}) const {
        RecordPayments::Payment p;
        p.document = idOf(number);
        p.amount = A(amount);
        p.paidOn = on;
        p.way = "по банка";
        return p;
    }
    // Opens a fresh DocumentRecord on each call, so it sees whatever another process has
    // committed. The owed list includes proformas and credit notes with status None, because
    // otherwise the calls for 7 and 44 below would reach ADD_FAILURE.
    AmountDue::Due dueOf(const QString& number, QDate today) const {
        DocumentRecord record(start.dbFolder());
        for (const PaymentBook::Owed& o : PaymentBook(record).owed(today))
            if (o.id == idOf(number))
                return o.due;
        // A document absent from the owed list fails the test and yields an empty Due.
        ADD_FAILURE() << "no document " << number.toStdString();
        return {};
    }

    // Declared before run, which is built from start.path(); members are initialised in
    // declaration order.
    StartFolder start;
    InvoiceRun run{start.path()};
    ScriptedDialogs dialogs;  // the issues ask nothing
};

// Each of its tests runs once on the Files engine and once on the Server engine.
class PaymentsTest : public ::testing::TestWithParam<Engine> {};

TEST_P(PaymentsTest, OwedFollowsPaymentsNotesAndReversingRows) {
    FourAndAProforma r(GetParam());
    const QDate early(2026, 3, 26);
    // 232.84 less the credit note's 32.84, plus the debit note's 10.00.
    EXPECT_EQ(r.dueOf("42", early).due, A("210"));
    // Only the notes stand against it, and the status is already PartlyPaid rather than Unpaid.
    EXPECT_EQ(r.dueOf("42", early).status, Status::PartlyPaid);
    // No payment date printed: due on the day of issue.
    EXPECT_EQ(r.dueOf("43", early).status, Status::Overdue);
    // Issued on 20.03.2026 with no payment date, so on 26 March it is six days late.
    EXPECT_EQ(r.dueOf("43", early).daysOverdue, 6);
    // A proforma and a credit note owe nothing and carry no status.
    EXPECT_EQ(r.dueOf("7", early).status, Status::None);
    EXPECT_EQ(r.dueOf("44", early).status, Status::None);

    DocumentRecord record(r.start.dbFolder());
    PaymentBook book(record);
    // pay returns the new payment row's id, kept here so that exact payment can be reversed.
    const qint64 first = book.pay(r.payment("42", "150"), early);
    // 210 - 150 = 60 left.
    EXPECT_EQ(r.dueOf("42", early).due, A("60"));
    // Read alone, a document owes the same as in the whole record's reading.
    const PaymentBook::Owed alone = book.owedOf(r.idOf("42"), early);
    EXPECT_EQ(alone.due.due, A("60"));
    EXPECT_EQ(alone.facts.dueDate, QDate(2026, 3, 30));
    EXPECT_EQ(book.owedOf(r.idOf("43"), early).due.status, Status::Overdue);
    // Reversing writes a new row of -150 instead of removing the first one, so the due goes back
    // to 210 and the record keeps both rows.
    book.reverse(first, early);
    EXPECT_EQ(r.dueOf("42", early).due, A("210"));
    // Pays exactly what is left, so on any later day the status is Paid.
    book.pay(r.payment("42", "210"), early);
    EXPECT_EQ(r.dueOf("42", QDate(2027, 1, 1)).status, Status::Paid);

    // The rows in the order they were written: the 150 payment, its reversing row, then the 210
    // payment.
    const QList<RecordPayments::Payment> rows = book.payments(r.idOf("42"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].amount, A("-150"));
    EXPECT_EQ(rows[1].reverses, first);
    EXPECT_EQ(rows[2].way, "по банка");
    EXPECT_EQ(rows[2].currency, "EUR");  // the home currency's mark
}

TEST_P(PaymentsTest, RefusesWhatCannotBePaidAndWritesNothing) {
    FourAndAProforma r(GetParam());
    DocumentRecord record(r.start.dbFolder());
    PaymentBook book(record);
    const QDate today(2026, 3, 26);
    // Leaves 60.00 owed on invoice 43 (100.00 - 40), so the first refusal below, 60.01, is one
    // cent over the due.
    const qint64 paid = book.pay(r.payment("43", "40"), today);
    struct Refusal {
        RecordPayments::Payment payment;
        const char* says;
    };
    // Each is refused on its own ground: more than is due, dated after today, zero, a proforma, a
    // credit note. Each error message must contain its fragment.
    const Refusal refusals[] = {
        {r.payment("43", "60.01"), "се дължат 60.00"},
        {r.payment("43", "10", today.addDays(1)), "в бъдещето"},
        {r.payment("43", "0"), "над нула"},
        {r.payment("7", "10"), "не е фактура"},
        {r.payment("44", "10"), "не е фактура"},
    };
    for (const Refusal& refusal : refusals) {
        try {
            book.pay(refusal.payment, today);
            // Reached only when pay did not throw.
            ADD_FAILURE() << "paid: " << refusal.says;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(refusal.says)))
                << e.message().toStdString();
        }
    }
    // The first reversal succeeds; a second reversal of the same payment must throw.
    book.reverse(paid, today);
    EXPECT_THROW(book.reverse(paid, today), AppError);
    // Only the 40 payment and its single reversing row were written; no refusal left a row.
    EXPECT_EQ(r.start.rows("documents.db", "SELECT count(*) FROM payments"), QStringList{"2"});
}

TEST_P(PaymentsTest, APaymentIsWrittenOnceAndTheChainShowsAnEdit) {
    FourAndAProforma r(GetParam());
    {
        DocumentRecord record(r.start.dbFolder());
        // The record is closed at the end of this block, before the raw SQL below runs against the
        // file.
        PaymentBook(record).pay(r.payment("42", "50"), QDate(2026, 3, 26));
        const RecordChain::Verdict v = record.verifyChain();
        EXPECT_TRUE(v.intact) << v.reason.toStdString();
        // The chain holds a link for the one payment made.
        EXPECT_EQ(v.payments, 1);
    }
    // The refusing triggers reject any change to a payment, its deletion, and any change to an
    // issued document.
    for (const char* statement : {"UPDATE payments SET amount = '500'", "DELETE FROM payments",
                                  "UPDATE documents SET payable_home = '1'"})
        EXPECT_ANY_THROW(r.start.exec("documents.db", statement)) << statement;

    // Around the triggers, as another tool can.
    const QString edit = "UPDATE payments SET amount = '5'";
    // On the server, session_replication_role set to replica keeps ordinary PostgreSQL triggers
    // from firing, and SET LOCAL ends that with the transaction.
    if (r.start.onServer()) {
        r.start.exec("documents.db", "DO $$ BEGIN SET LOCAL session_replication_role = replica; " +
                                         edit + "; END $$");
    } else {
        // On files, the trigger's SQL is saved from sqlite_master, the trigger is dropped, the
        // edit is run and the trigger is made again from the saved text. The rows come back joined
        // by '|', so section 1 is the sql column.
        const QStringList triggers = r.start.rows(
            "documents.db",
            "SELECT name, sql FROM sqlite_master WHERE name = 'payments_never_changed'");
        r.start.exec("documents.db", "DROP TRIGGER payments_never_changed");
        r.start.exec("documents.db", edit);
        r.start.exec("documents.db", triggers.value(0).section('|', 1));
    }
    // With the triggers back in place, only the chain can show the edit, and the verdict names the
    // payment.
    const RecordChain::Verdict v = DocumentRecord(r.start.dbFolder()).verifyChain();
    EXPECT_FALSE(v.intact);
    EXPECT_TRUE(v.document.contains("плащането")) << v.document.toStdString();
}

// A replacing insert deletes the row it replaces without asking the refusing triggers: the
// record refuses it itself, and nothing it holds changes.
TEST_P(PaymentsTest, AReplacingInsertIsRefusedAndChangesNothing) {
    FourAndAProforma r(GetParam());
    {
        DocumentRecord record(r.start.dbFolder());
        PaymentBook(record).pay(r.payment("42", "50"), QDate(2026, 3, 26));
    }
    // Copies every payment onto its own id with the amount 0.01; the same column list serves both
    // engines.
    const QString payments =
        "(id, document, paid_on, amount, currency, way, note, reverses, "
        "recorded_at) SELECT id, document, paid_on, '0.01', currency, way, "
        "note, reverses, recorded_at FROM payments";
    // On the server the conflict becomes an upsert. On files each of four tables gets a replacing
    // insert, which in SQLite removes the conflicting row without firing delete triggers unless
    // recursive triggers are on.
    const QStringList statements =
        r.start.onServer()
            ? QStringList{"INSERT INTO payments " + payments +
                          " ON CONFLICT (id) DO UPDATE SET amount = EXCLUDED.amount"}
            : QStringList{"INSERT OR REPLACE INTO payments " + payments,
                          "REPLACE INTO document_texts (id, document) SELECT id, 'x' FROM "
                          "document_texts",
                          "INSERT OR REPLACE INTO documents SELECT * FROM documents",
                          "INSERT OR REPLACE INTO record_chain (seq, row_kind, row_id, hash) "
                          "SELECT seq, row_kind, row_id, 'x' FROM record_chain"};
    // Dumps every table, ordered by its first column, so the whole record can be compared before
    // and after.
    const auto everything = [&] {
        QStringList rows;
        for (const char* table :
             {"documents", "document_texts", "logos", "record_chain", "payments"})
            rows << r.start.rows("documents.db", QString("SELECT * FROM ") + table + " ORDER BY 1");
        return rows;
    };
    const QStringList before = everything();
    for (const QString& statement : statements)
        EXPECT_ANY_THROW(r.start.exec("documents.db", statement)) << statement.toStdString();
    // No statement changed any row of any table.
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(DocumentRecord(r.start.dbFolder()).verifyChain().intact);
}

// A record of the format before payments, as the previous version wrote it, gets the table when
// first opened, and its chain stays whole.
TEST_P(PaymentsTest, ARecordWithoutPaymentsGetsTheirTableOnce) {
    FourAndAProforma r(GetParam());
    // The chain's head, kept from before the table is dropped.
    const QString head = DocumentRecord(r.start.dbFolder()).verifyChain().head;
    // Makes the record look like the earlier format: the server keeps the format number in a
    // table, the files engine in user_version.
    if (r.start.onServer()) {
        r.start.exec("documents.db", "DROP TABLE payments");
        r.start.exec("documents.db", "UPDATE record_format SET format = 2");
    } else {
        r.start.exec("documents.db", "DROP TABLE payments");  // its triggers go with it
        r.start.exec("documents.db", "PRAGMA user_version = 2");
    }
    // Opening the record brings the table back; the head stays the same, because an empty payments
    // table adds no link.
    const RecordChain::Verdict v = DocumentRecord(r.start.dbFolder()).verifyChain();
    EXPECT_TRUE(v.intact) << v.reason.toStdString();
    EXPECT_EQ(v.head, head);
    const QString format =
        r.start.onServer() ? "SELECT format FROM record_format" : "PRAGMA user_version";
    // The format reads 3 after that first opening.
    EXPECT_EQ(r.start.rows("documents.db", format), QStringList{"3"});
    DocumentRecord record(r.start.dbFolder());
    PaymentBook(record).pay(r.payment("42", "10"), QDate(2026, 3, 26));
    // The new table comes with its refusing triggers: a payment made after the upgrade cannot be
    // deleted.
    EXPECT_ANY_THROW(r.start.exec("documents.db", "DELETE FROM payments"));
}

// Two desks paying one invoice at once, 1.00 at a time: every payment counts.
TEST_P(PaymentsTest, TwoDesksPayingAtOnceBothCount) {
    FourAndAProforma r(GetParam());
    // Each child gets the record folder, the invoice id and the number of 1.00 payments to make.
    const QString id = QString::number(r.idOf("42"));
    QProcess first, second;
    // Both children start before either is waited on, so their payments interleave.
    for (QProcess* p : {&first, &second})
        p->start(QM_PAY_CHILD, {r.start.dbFolder(), id, "25"});
    for (QProcess* p : {&first, &second}) {
        // Up to five minutes each.
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // Two desks of 25 payments of 1.00 each make 50 payments, and 210 - 50 = 160.
    EXPECT_EQ(r.dueOf("42", QDate(2026, 3, 26)).due, A("160"));
    const RecordChain::Verdict v = DocumentRecord(r.start.dbFolder()).verifyChain();
    EXPECT_TRUE(v.intact) << v.reason.toStdString();
    // Every payment has its link in the chain.
    EXPECT_EQ(v.payments, 50);
}

// Two desks paying more than is due between them, at once: together they pay exactly what is
// due, never more.
TEST_P(PaymentsTest, TwoDesksAtOnceNeverPayMoreThanIsDue) {
    FourAndAProforma r(GetParam());
    const QString id = QString::number(r.idOf("42"));
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        p->start(QM_PAY_CHILD, {r.start.dbFolder(), id, "120", "on"});
    int recorded = 0;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        recorded += p->readAllStandardOutput().trimmed().toInt();
    }
    // The counts both children printed add up to exactly 210: none was lost and none went over the
    // due.
    EXPECT_EQ(recorded, 210);
    EXPECT_EQ(r.dueOf("42", QDate(2026, 3, 26)).status, Status::Paid);
    EXPECT_EQ(r.dueOf("42", QDate(2026, 3, 26)).due, Amount());
}

// A desk killed at any moment while it pays: each payment is whole, with its link, or absent.
TEST_P(PaymentsTest, AKillWhilePayingLeavesEachPaymentWholeOrAbsent) {
    FourAndAProforma r(GetParam());
    const QString id = QString::number(r.idOf("42"));
    // Eight rounds, each with one child killed.
    constexpr int kKills = 8;
    qint64 recorded = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess child;
        // Each child tries up to 200 payments; every round keeps paying the same invoice, starting
        // from what earlier rounds left.
        child.start(QM_PAY_CHILD, {r.start.dbFolder(), id, "200", "steps"});
        ASSERT_TRUE(child.waitForStarted());
        // The child tells each payment it has recorded, however long it took to start: two of
        // them give the time one takes, and the kill falls at a later point of the third each
        // round, from its start to its end.
        QElapsedTimer clock;
        clock.start();
        qint64 told = 0, stepStart = 0;
        // Reads lines until the child has told two payments; the time from the first to the second
        // is one payment's length.
        while (told < 2) {
            ASSERT_TRUE(child.canReadLine() || child.waitForReadyRead(120000))
                << child.readAllStandardError().toStdString();
            while (child.canReadLine() && told < 2) {
                told = child.readLine().trimmed().toLongLong();
                if (told == 1)
                    stepStart = clock.nsecsElapsed();
            }
        }
        const qint64 step = clock.nsecsElapsed() - stepStart;
        // Round k sleeps k/8 of a step: round 0 kills just after the second payment, round 7 near
        // the end of the third. With a 40 ms step, round 4 sleeps 20 ms.
        std::this_thread::sleep_for(std::chrono::nanoseconds(step * kill / kKills));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        // Counts the payments and the payment links; equal counts mean no payment stands without
        // its link and no link without its payment.
        const QStringList counts =
            r.start.rows("documents.db",
                         "SELECT (SELECT count(*) FROM payments), (SELECT count(*) FROM "
                         "record_chain WHERE row_kind = 'payment')");
        EXPECT_EQ(counts.value(0).section('|', 0, 0), counts.value(0).section('|', 1, 1));
        const RecordChain::Verdict v = DocumentRecord(r.start.dbFolder()).verifyChain();
        ASSERT_TRUE(v.intact) << v.reason.toStdString();
        // Each payment is 1.00, so the count times kScale in ten-thousandths is the sum paid, and
        // what is due is 210 less that.
        const Amount paid = Amount::fromTenThousandths(v.payments * Amount::kScale);
        EXPECT_EQ(r.dueOf("42", QDate(2026, 3, 26)).due, A("210") - paid);
        // What the child told as recorded stays recorded.
        EXPECT_GE(v.payments, recorded + told) << "kill " << kill;
        // Carried into the next round, so each round must keep everything recorded before it.
        recorded = v.payments;
    }
    // Each round records at least two payments before the kill, so eight rounds leave at least 16.
    EXPECT_GE(recorded, 2 * kKills);
}

// The command line, for scripts that read bank statements and mail by themselves.
class PaymentCommandLine : public ::testing::Test {
protected:
    // Appends the start folder and fixes today at kToday, 2 April 2026, so any later date counts
    // as the future.
    ExportCommand::Result run(QStringList arguments) const {
        arguments << "--folder" << r.start.path();
        return ExportCommand::run(arguments, RecordedDocuments, QString(), kToday);
    }
    const QDate kToday{2026, 4, 2};
    // The command line is checked on the Files engine only.
    FourAndAProforma r{Engine::Files};
};

TEST_F(PaymentCommandLine, OwedListsWhatStillOwesNarrowedByCustomerAndLateness) {
    // Pays invoice 43 in full, so only 42 is left owing.
    EXPECT_EQ(run({"pay", "43", "100", "--date", "2026-03-21"}).status, 0);
    ExportCommand::Result owed = run({"owed"});
    ASSERT_EQ(owed.status, 0) << owed.err.toStdString();
    // A header line and one row.
    QStringList lines = QString::fromUtf8(owed.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Номер,Фирма,Дата,Получател,За плащане,Платено,Дължимо"));
    // Invoice 42: payable 232.84, paid 0.00 (the notes are not payments), due 210.00 by 30.03,
    // three days late on 2 April, in EUR.
    EXPECT_EQ(lines[1],
              "0000000042,1,2026-03-20,Алфа Трейд ЕООД,232.84,0.00,210.00,2026-03-30,"
              "просрочена (3 дни),3,EUR");

    // Бета's only invoice is paid, so just the header comes out; lowercase "алфа" still matches,
    // and 42 is overdue, so the header and its row come out.
    EXPECT_EQ(run({"owed", "--customer", "бета"}).out.count('\n'), 1);
    EXPECT_EQ(run({"owed", "--customer", "алфа", "--overdue"}).out.count('\n'), 2);
}

TEST_F(PaymentCommandLine, PayRecordsOrRefusesWithTheStatusScriptsRead) {
    // The padded number is accepted too; 210 - 60.5 = 149.50 left.
    const ExportCommand::Result paid =
        run({"pay", "0000000042", "60.5", "--date", "2026-04-01", "--way", "по банка"});
    EXPECT_EQ(paid.status, 0) << paid.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(paid.out).contains("остават 149.50")) << paid.out.toStdString();
    struct Refused {
        QStringList arguments;
        int status;
    };
    // Status 1 is a refusal by the record; status 2 is a malformed call: no date, an amount in
    // words, a date not in ISO form, a number with a letter.
    const Refused refused[] = {
        {{"pay", "42", "150", "--date", "2026-04-01"}, 1},  // more than the 149.50 due
        {{"pay", "42", "10", "--date", "2026-04-03"}, 1},   // after today
        {{"pay", "7", "10", "--date", "2026-04-01"}, 1},    // no invoice numbered 7
        {{"pay", "42", "10"}, 2},
        {{"pay", "42", "десет", "--date", "2026-04-01"}, 2},
        {{"pay", "42", "10", "--date", "01.04.2026"}, 2},
        {{"pay", "4x2", "10", "--date", "2026-04-01"}, 2},
    };
    for (const Refused& c : refused)
        EXPECT_EQ(run(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
    // Only the one payment was written, stored as the text "60.5".
    EXPECT_EQ(r.start.rows("documents.db", "SELECT amount FROM payments"), QStringList{"60.5"});
}

// Once another tool has changed what was recorded, no command works on the record: the
// status says so, and nothing is written.
TEST_F(PaymentCommandLine, NoCommandActsOnARecordWhoseChainIsBroken) {
    ASSERT_EQ(run({"pay", "42", "50", "--date", "2026-04-01"}).status, 0);
    // Saves the trigger's SQL, drops the trigger, edits the amount and makes the trigger again, so
    // the triggers stand but the chain is broken.
    const QStringList trigger = r.start.rows(
        "documents.db", "SELECT sql FROM sqlite_master WHERE name = 'payments_never_changed'");
    r.start.exec("documents.db", "DROP TRIGGER payments_never_changed");
    r.start.exec("documents.db", "UPDATE payments SET amount = '232.84'");
    r.start.exec("documents.db", trigger.value(0));
    // Read-only commands are included: none of them may act on the record.
    const QStringList commands[] = {
        {"owed"},
        {"pay", "42", "1", "--date", "2026-04-01"},
        {"unpay", "42", "232.84", "--date", "2026-04-01"},
        {"pdf", "42", "-o", r.start.path() + "/42.pdf"},
        {"list"},
        {"ledger", "2026-03"},
    };
    for (const QStringList& command : commands) {
        const ExportCommand::Result result = run(command);
        // Each command exits with status 3, and its error names the payment.
        EXPECT_EQ(result.status, 3) << command.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("плащането")) << result.err.toStdString();
    }
    // The edited amount stays, and no row was added.
    EXPECT_EQ(r.start.rows("documents.db", "SELECT amount FROM payments"), QStringList{"232.84"});
}

// Anyone who can write the record can make its whole chain again over changed documents; only
// a head kept elsewhere (a backup's manifest, a printed ledger) shows it.
TEST_F(PaymentCommandLine, VerifyTellsWhetherTheRecordStillExtendsAHeadKeptElsewhere) {
    // Verify's output ends with the chain's 64-character head.
    const auto headOf = [](const ExportCommand::Result& said) {
        return QString::fromUtf8(said.out).trimmed().right(64);
    };
    const ExportCommand::Result first = run({"verify"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QString kept = headOf(first);
    ASSERT_EQ(run({"pay", "42", "50", "--date", "2026-04-01"}).status, 0);
    // After one more payment, the chain still runs through the kept head.
    const ExportCommand::Result later = run({"verify", "--head", kept});
    EXPECT_EQ(later.status, 0) << later.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(later.out).contains("продължава веригата през звеното " + kept))
        << later.out.toStdString();
    EXPECT_EQ(run({"verify", "--head", QString(64, '0')}).status, 3);
    // Text that cannot be a link at all is a malformed argument, status 2.
    EXPECT_EQ(run({"verify", "--head", "not-a-link"}).status, 2);

    {
        DocumentRecord record(r.start.dbFolder());
        // Inside one write: the refusing triggers are dropped, 42's customer is changed, the chain
        // is deleted, documents and then each payment are linked anew, and the triggers are made
        // again, as anyone able to write the record could do.
        record.write([](QSqlDatabase& db, const StorageEngine& engine,
                        const RecordChain::Failed& failed) {
            QSqlQuery q(db);
            QStringList triggers;
            ASSERT_TRUE(
                q.exec("SELECT sql FROM sqlite_master WHERE name IN "
                       "('documents_never_changed', 'record_chain_never_deleted')"));
            while (q.next())
                triggers << q.value(0).toString();
            for (const char* statement :
                 {"DROP TRIGGER documents_never_changed", "DROP TRIGGER record_chain_never_deleted",
                  "UPDATE documents SET customer = 'Друг' WHERE number = '0000000042'",
                  "DELETE FROM record_chain"})
                ASSERT_TRUE(q.exec(statement)) << statement;
            // Unlinked documents are linked first; each payment is then linked by its id.
            RecordChain::linkUnlinked(db, engine, failed);
            ASSERT_TRUE(q.exec("SELECT id FROM payments"));
            QList<qint64> payments;
            while (q.next())
                payments << q.value(0).toLongLong();
            for (qint64 id : payments)
                RecordChain::linkPayment(db, engine, id, failed);
            for (const QString& trigger : triggers)
                ASSERT_TRUE(q.exec(trigger));
        });
    }
    // The remade chain passes on its own; only the head kept from before shows the change.
    EXPECT_EQ(run({"verify"}).status, 0);  // the new chain holds together
    const ExportCommand::Result remade = run({"verify", "--head", kept});
    EXPECT_EQ(remade.status, 3);
    EXPECT_TRUE(remade.err.contains(kept)) << remade.err.toStdString();
}

TEST_F(PaymentCommandLine, UnpayUndoesTheNamedPaymentOnceByAReversingRow) {
    // Two payments on the same day; unpay names the amount and the day to pick the 60.5 one.
    ASSERT_EQ(run({"pay", "42", "60.5", "--date", "2026-04-01"}).status, 0);
    ASSERT_EQ(run({"pay", "42", "20", "--date", "2026-04-01"}).status, 0);
    const ExportCommand::Result undone =
        run({"unpay", "0000000042", "60.50", "--date", "2026-04-01"});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    // 210 - 20 = 190 once the 60.5 payment is undone.
    EXPECT_TRUE(QString::fromUtf8(undone.out).contains("дължимо 190.00"))
        << undone.out.toStdString();
    // The id of the original 60.5 row, which the reversing row must name.
    const QString reversing =
        r.start.rows("documents.db", "SELECT id FROM payments WHERE amount = '60.5'").value(0);
    // The reversing row is dated kToday, 2 April, not the payment's day named in the call, and
    // points at the original.
    EXPECT_EQ(r.start.rows("documents.db",
                           "SELECT amount || ' ' || paid_on || ' ' || reverses FROM payments "
                           "WHERE reverses <> 0"),
              QStringList{"-60.5 2026-04-02 " + reversing});
    struct Refused {
        QStringList arguments;
        int status;
    };
    // Refused when already undone, when no payment was made that day, on an invoice with no such
    // payment, or with no invoice numbered 7; a missing date or an amount in words gives 2.
    const Refused refused[] = {
        {{"unpay", "42", "60.5", "--date", "2026-04-01"}, 1},  // undone already
        {{"unpay", "42", "20", "--date", "2026-03-31"}, 1},    // none paid that day
        {{"unpay", "43", "20", "--date", "2026-04-01"}, 1},    // none paid on that invoice
        {{"unpay", "7", "20", "--date", "2026-04-01"}, 1},     // no invoice numbered 7
        {{"unpay", "42", "20"}, 2},
        {{"unpay", "42", "двадесет", "--date", "2026-04-01"}, 2},
    };
    for (const Refused& c : refused)
        EXPECT_EQ(run(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
    // Two payments and one reversing row.
    EXPECT_EQ(r.start.rows("documents.db", "SELECT count(*) FROM payments"), QStringList{"3"});
}

TEST_F(PaymentCommandLine, PdfCopiesTheStoredPdf) {
    // Written where the issue stores a document's pdf, under the name it gives invoice 42.
    const QByteArray stored("%PDF-1.4 фактура 42");
    QFile f(r.start.dbFile("EInvFirm1_42_.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stored);
    f.close();
    const QString out = r.start.path() + "/copy.pdf";
    EXPECT_EQ(run({"pdf", "42", "-o", out}).status, 0);
    QFile copy(out);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), stored);
    // No pdf was ever stored for 43.
    EXPECT_EQ(run({"pdf", "43", "-o", out}).status, 1);  // none was stored
    // Without -o the call is malformed, status 2.
    EXPECT_EQ(run({"pdf", "42"}).status, 2);
}

// Every PaymentsTest runs on both engines, named Files and Server.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentsTest, ::testing::Values(Engine::Files, Engine::Server),
                         [](const auto& p) { return engineName(p.param); });

}  // namespace
