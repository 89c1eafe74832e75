// The owner's reports over a year of a hundred thousand documents: the four tables as the model
// computes them (with the grouping by customer and rate and the conversion into the year's
// currency), beside the plain SQLite query that sums the same documents by month, by customer and
// by rate from a table of their figures in cents.
#include "core/exports/SalesReports.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace {

constexpr int kDocuments = 100000;
constexpr int kCustomers = 800;

struct Year {
    QList<SalesReports::Document> documents;
    QList<SalesReports::Owed> owed;

    Year() {
        documents.reserve(kDocuments);
        for (int i = 0; i < kDocuments; ++i) {
            SalesReports::Document d;
            d.issueDate = QDate(2026, 1 + i % 12, 1 + i % 28);
            d.customer = QStringLiteral("Клиент № %1 ООД").arg(i * 7919 % kCustomers);
            const std::int64_t cents = 100 + (i * 104729LL) % 500000;
            d.entry.base = Amount::fromTenThousandths(cents * 100);
            const int rate = i % 10 == 0 ? 9 : 20;
            d.entry.vat = Amount::fromTenThousandths(cents * rate);
            d.entry.currency = i % 50 == 0 ? QStringLiteral("BGN") : QStringLiteral("EUR");
            d.entry.category.percent = rate;
            documents << d;
            if (i % 3 == 0)
                owed << SalesReports::Owed{1, d.issueDate, d.entry.currency, d.entry.base, i % 120};
        }
    }
};

const Year& year() {
    static const Year y;
    return y;
}

void ReportsOfAYear(benchmark::State& state) {
    const Year& y = year();
    for (auto _ : state) {
        SalesReports::Reports r = SalesReports::compute(y.documents, y.owed, 2026, 1);
        benchmark::DoNotOptimize(r);
    }
}

// The baseline: the same figures in cents in an SQLite table, summed by three GROUP BY queries
// and one for the ages.
// The same figures as rows of an in-memory SQLite table, filled once.
QSqlDatabase baselineTable() {
    const QString name = QStringLiteral("bench-reports");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        throw std::runtime_error("no database");
    QSqlQuery q(db);
    q.exec(
        "CREATE TABLE d (month INTEGER, customer TEXT, rate INTEGER, net INTEGER, vat "
        "INTEGER, overdue INTEGER, due INTEGER)");
    db.transaction();
    q.prepare("INSERT INTO d VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const SalesReports::Document& d : year().documents) {
        q.addBindValue(d.issueDate.month());
        q.addBindValue(d.customer);
        q.addBindValue(d.entry.category.percent.value_or(0));
        q.addBindValue(qlonglong(d.entry.base.tenThousandths() / 100));
        q.addBindValue(qlonglong(d.entry.vat.tenThousandths() / 100));
        q.addBindValue(0);
        q.addBindValue(0);
        q.exec();
    }
    db.commit();
    return db;
}

void PlainSqlGroupBy(benchmark::State& state) {
    QSqlDatabase db = baselineTable();
    for (auto _ : state) {
        for (const char* sql :
             {"SELECT month, sum(net), sum(vat) FROM d GROUP BY month",
              "SELECT customer, sum(net), sum(vat), count(*) FROM d GROUP BY customer "
              "ORDER BY 2 DESC",
              "SELECT rate, sum(net), sum(vat) FROM d GROUP BY rate",
              "SELECT overdue / 30, sum(due) FROM d GROUP BY 1"}) {
            QSqlQuery s(db);
            s.exec(QString::fromLatin1(sql));
            qlonglong sum = 0;
            while (s.next())
                sum += s.value(1).toLongLong();
            benchmark::DoNotOptimize(sum);
        }
    }
}

BENCHMARK(ReportsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSqlGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
