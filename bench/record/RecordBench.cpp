// The record of issued documents at a hundred thousand documents with two hundred thousand
// payments: opening the list, each keystroke of the search (the worst case: a text that is no
// continuation of the last, so every document is compared again), beside the plain SQLite query
// that a search in the file would be; the filters by what is owed beside the plain SQLite query
// that sums the payments; and opening a document's page from the record until it is on the screen.
#include "bench/support/BenchSupport.h"
#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocumentList.h"
#include "core/record/NumberCommit.h"
#include "core/record/PaymentBook.h"
#include "core/record/RecordChain.h"
#include "core/registers/FileEngine.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageLabel.h"
#include "gui/platform/Shell.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "gui/program/Program.h"
#include "support/Child.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include "core/registers/ScanRows.h"

namespace {

constexpr int kDocuments = 100000;

// A start folder whose record holds one document composed and issued by the program (five
// articles, the own firm's logo) and as many more made from it in SQL, with customers, numbers,
// kinds and dates of their own.
class Record {
public:
    Record() {
        {
            Program program(folder_.path(), folder_.installPath(), dialogs_, shell_);
            bench::enterArticles(*program.lineTableWindow(), 5);
            program.compose();
            CommitNumber(program.run(), "first.bmp", "first.pdf", dialogs_);
        }
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
        db.setDatabaseName(QDir(folder_.path()).filePath("DB/documents.db"));
        if (!db.open())
            throw std::runtime_error("no record");
        QSqlQuery q(db);
        const char* fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < LAST) "
            "INSERT INTO documents (firm, firm_name, series, number, number_value, kind, "
            "issue_date, issue_date_text, customer, net_home, vat_home, payable_home, "
            "net_foreign, vat_foreign, payable_foreign, home_currency, foreign_currency, cites, "
            "picture_file, pdf_file, printed_at, logo) "
            "SELECT firm, firm_name, series, printf('%010d', number_value + i), number_value + i, "
            "CASE WHEN i % 10 = 0 THEN 'credit' ELSE 'invoice' END, "
            "date('2016-01-01', '+' || (i / 30) || ' days'), "
            "strftime('%d.%m.%Y', date('2016-01-01', '+' || (i / 30) || ' days')), "
            "CASE i % 5 WHEN 0 THEN 'Алфа Трейд ЕООД ' WHEN 1 THEN 'Бета Строй АД ' "
            "WHEN 2 THEN 'Петров и сие ООД ' WHEN 3 THEN 'Omega Logistics Ltd ' "
            "ELSE 'Гама Консулт ЕТ ' END || (i % 997), "
            "net_home, vat_home, payable_home, net_foreign, vat_foreign, payable_foreign, "
            "home_currency, foreign_currency, "
            "CASE WHEN i % 10 = 0 THEN printf('%010d', number_value + i - 1) ELSE '' END, "
            "picture_file, pdf_file, printed_at, logo FROM documents, n WHERE id = 1";
        // Two payments of each document: two thirds of the invoices paid in full, the rest
        // paid 1.00 twice, so that a third still owes.
        const char* payments =
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1) "
            "INSERT INTO payments (document, paid_on, amount, currency, way, note, reverses, "
            "recorded_at) SELECT d.id, d.issue_date, CASE WHEN d.id % 3 = 0 THEN '1.00' WHEN "
            "n.i = 0 THEN printf('%.2f', cast(round(d.payable_home * 50) AS integer) / 100.0) "
            "ELSE printf('%.2f', (cast(round(d.payable_home * 100) AS integer) - "
            "cast(round(d.payable_home * 50) AS integer)) / 100.0) END, d.home_currency, "
            "'по банка', '', 0, d.printed_at FROM documents d, n";
        const char* texts =
            "INSERT INTO document_texts (id, document) SELECT d.id, t.document "
            "FROM documents d, document_texts t WHERE t.id = 1 AND d.id > 1";
        if (!q.exec("BEGIN") ||
            !q.exec(QString::fromUtf8(fill).replace("LAST", QString::number(kDocuments - 1))) ||
            !q.exec(QString::fromLatin1(texts)) || !q.exec(QString::fromUtf8(payments)))
            throw std::runtime_error(q.lastError().text().toStdString());
        q.finish();
        // The documents made in SQL join the chain as issued ones do: what a record of the first
        // format costs once, when this version first opens it.
        QElapsedTimer linking;
        linking.start();
        const RecordChain::Failed failed = [](const QString& reason) { return AppError(reason); };
        RecordChain::linkUnlinked(db, FileEngine(), failed);
        // Payments are linked as recording them links them; unlinked, the walk would rightly
        // name the first as put in by another tool.
        QList<qint64> paymentIds;
        q.exec("SELECT id FROM payments ORDER BY id");
        while (q.next())
            paymentIds << q.value(0).toLongLong();
        q.finish();
        for (const qint64 id : paymentIds)
            RecordChain::linkPayment(db, FileEngine(), id, failed);
        std::fprintf(stderr, "linking %d documents and their payments into the chain: %lld ms\n",
                     kDocuments - 1, linking.elapsed());
        if (!q.exec("COMMIT"))
            throw std::runtime_error(q.lastError().text().toStdString());
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-fill");
    }
    QString dbFolder() const { return QDir(folder_.path()).filePath("DB"); }
    QString imageFolder() const { return QDir(folder_.installPath()).filePath("DB"); }
    Dialogs& dialogs() { return dialogs_; }
    Shell& shell() { return shell_; }

private:
    bench::AutoDialogs dialogs_;
    bench::QuietShell shell_;
    bench::StartFolder folder_;
};

Record& record() {
    static Record r;
    return r;
}

void OpenList100k(benchmark::State& state) {
    record();  // made once, before the clock runs
    for (auto _ : state) {
        IssuedDocumentList list;
        list.open(record().dbFolder());
        if (list.rowCount() != kDocuments)
            state.SkipWithError("the list does not show every document");
    }
}
BENCHMARK(OpenList100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The walk of the chain that the list's window makes each time it is shown; beside the list's
// own opening above.
void VerifyChain100k(benchmark::State& state) {
    record();
    for (auto _ : state) {
        const RecordChain::Verdict verdict = DocumentRecord(record().dbFolder()).verifyChain();
        if (!verdict.intact || verdict.links != kDocuments)
            state.SkipWithError("the chain is not whole");
    }
}
BENCHMARK(VerifyChain100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Texts that are no continuation of each other: every keystroke compares all documents.
void SearchKeystroke(benchmark::State& state, const QStringList& texts, int expected) {
    IssuedDocumentList list;
    list.open(record().dbFolder());
    int i = 0;
    for (auto _ : state)
        list.setSearch(texts[i++ % texts.size()]);
    list.setSearch(texts.first());
    state.counters["found"] = list.rowCount();
    if (expected >= 0 && list.rowCount() != expected)
        state.SkipWithError("the search found the wrong documents");
}
BENCHMARK_CAPTURE(SearchKeystroke, customer, QStringList({"петров", "ОМЕГА", "алфа т"}), 20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SearchKeystroke, number, QStringList({"4711", "52", "000009"}), -1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same search as one SQL query over the file: SQLite's LIKE folds no Cyrillic, so this is
// what a search in the file costs before it is even right.
void PlainSqliteQuery(benchmark::State& state) {
    DocumentRecord file(record().dbFolder());
    const QStringList texts = {"Петров", "Omega", "Алфа Т"};
    int i = 0;
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        file.scan(QStringLiteral("SELECT id FROM documents WHERE customer LIKE '%%1%' OR number "
                                 "LIKE '%1%' ORDER BY id DESC")
                      .arg(texts[i++ % texts.size()]),
                  [&](const ScanRow&) { ++found; });
    }
    state.counters["found"] = double(found);
}
BENCHMARK(PlainSqliteQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every document owes, read once when the list opens: its part of OpenList100k.
void ReadWhatIsOwed(benchmark::State& state) {
    DocumentRecord file(record().dbFolder());
    qsizetype read = 0;
    for (auto _ : state)
        read = PaymentBook(file).owed(QDate(2026, 12, 14)).size();
    if (read != kDocuments)
        state.SkipWithError("not every document was read");
}
BENCHMARK(ReadWhatIsOwed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The filters "Неплатени" and "Просрочени" and back, each a whole pass over the documents.
void OwingFilter(benchmark::State& state) {
    IssuedDocumentList list;
    list.setToday(QDate(2026, 12, 14));
    list.open(record().dbFolder());
    using O = IssuedDocumentList::Owing;
    const O filters[] = {O::Unpaid, O::All, O::Overdue};
    int i = 0;
    for (auto _ : state)
        list.setOwing(filters[i++ % 3]);
    list.setOwing(O::Unpaid);
    state.counters["unpaid"] = list.rowCount();
    list.setSearch(QStringLiteral("петров"));
    state.counters["unpaid_petrov"] = list.rowCount();
}
BENCHMARK(OwingFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same filter as one SQL query: each invoice's payments summed beside its total.
void PlainSqliteOwed(benchmark::State& state) {
    DocumentRecord file(record().dbFolder());
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        file.scan(QStringLiteral("SELECT d.id FROM documents d LEFT JOIN (SELECT document, "
                                 "sum(amount) AS paid FROM payments GROUP BY document) p ON "
                                 "p.document = d.id WHERE d.kind = 'invoice' AND "
                                 "d.payable_home - coalesce(p.paid, 0) > 0.005 ORDER BY d.id "
                                 "DESC"),
                  [&](const ScanRow&) { ++found; });
    }
    state.counters["unpaid"] = double(found);
}
BENCHMARK(PlainSqliteOwed)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenDocumentPage(benchmark::State& state) {
    IssuedDocumentViewer viewer(record().dbFolder(), record().imageFolder(), record().dialogs(),
                                record().shell());
    qint64 id = 1;
    for (auto _ : state) {
        viewer.open(id);
        bench::waitUntilIdle(viewer.page());
        id = (id + 7919) % kDocuments + 1;
    }
    if (!viewer.page() || child<PageLabel>(*viewer.page(), "NO")->text().isEmpty())
        state.SkipWithError("no page shown");
}
BENCHMARK(OpenDocumentPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
