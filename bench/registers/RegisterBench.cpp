// The register browser's speed on goods registers of 10 000, 100 000 and 1 000 000 records:
// opening one with the first screen of the grid, and one keystroke of a search (locate, filter,
// refresh and the grid's first screen again). The same searches run as plain SQLite prefix
// queries over an indexed copy of the same data, for comparison.
#include "bench/registers/GoodsRegister.h"
#include "core/registers/RegisterSearch.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/RegisterTableModel.h"
#include "core/registers/SeedRegisters.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using goods::kDescription;
using goods::keystrokes;
using goods::kNumber;
using goods::kScreenRows;
using goods::showFirstScreen;

constexpr int kSizes[] = {10000, 100000, 1000000};

void run(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// A start folder whose goods register holds `records` records, and an indexed copy.
class Data {
public:
    static Data& get(int records) {
        static std::map<int, std::unique_ptr<Data>> made;
        std::unique_ptr<Data>& data = made[records];
        if (!data)
            data.reset(new Data(records));
        return *data;
    }
    QString dbFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("DB")); }
    QString indexedCopy() const { return QDir(dir_.path()).filePath(QStringLiteral("indexed.db")); }

private:
    explicit Data(int records) {
        seedRegisters(dir_.path(), QStringLiteral(QM_MEDIUM_DB_DIR));
        const QString path = QDir(dbFolder()).filePath(QStringLiteral("stock.db"));
        goods::fill(path, records);
        QFile::copy(path, indexedCopy());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "index");
            db.setDatabaseName(indexedCopy());
            db.open();
            QSqlQuery q(db);
            run(q, QStringLiteral("CREATE INDEX byNumber ON stock (\"Пор. №\")"));
            run(q, QStringLiteral("CREATE INDEX byDescription ON stock "
                                  "(\"Описание на стока/услуга\")"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("index"));
    }
    QTemporaryDir dir_;
};

// Opening as the browser does it: the register, its first field read for searching, and the
// grid's first screen.
void BM_OpenAndFirstScreen(benchmark::State& state) {
    const QString folder = Data::get(int(state.range(0))).dbFolder();
    for (auto _ : state) {
        RegisterTable table;
        RegisterTableModel model(table);
        table.open(folder, QStringLiteral("stock.db"));
        table.readForSearch(table.fieldNames().first());
        showFirstScreen(model);
        state.PauseTiming();
        table.close();
        state.ResumeTiming();
    }
}

// One keystroke in the search box, as the browser runs it.
void BM_SearchKeystroke(benchmark::State& state) {
    const QString section = state.range(1) == 0 ? kNumber : kDescription;
    RegisterTable table;
    RegisterTableModel model(table);
    table.open(Data::get(int(state.range(0))).dbFolder(), QStringLiteral("stock.db"));
    table.readForSearch(section);
    const QStringList texts = keystrokes();
    qsizetype i = 0;
    for (auto _ : state) {
        SearchRegister(table, section, texts[i]);
        showFirstScreen(model);
        i = (i + 1) % texts.size();
    }
    state.SetLabel(section.toStdString());
}

// Choosing another search section: its column moves first, its values are read for searching
// and the emptied search box shows every record.
void BM_ChooseSection(benchmark::State& state) {
    RegisterTable table;
    RegisterTableModel model(table);
    for (auto _ : state) {
        state.PauseTiming();
        table.open(Data::get(int(state.range(0))).dbFolder(), QStringLiteral("stock.db"));
        state.ResumeTiming();
        table.moveFieldFirst(kDescription);
        table.readForSearch(kDescription);
        SearchRegister(table, kDescription, QString());
        showFirstScreen(model);
    }
}

// The comparison: a plain prefix query over an index, giving the first screen of matches.
void BM_IndexedPrefixQuery(benchmark::State& state) {
    const QString column = state.range(1) == 0 ? kNumber : kDescription;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "reference");
    db.setDatabaseName(Data::get(int(state.range(0))).indexedCopy());
    db.open();
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT * FROM stock WHERE \"%1\" >= ? AND \"%1\" < ? "
                                 "ORDER BY \"%1\" LIMIT %2")
                      .arg(column)
                      .arg(kScreenRows));
        const QStringList texts = keystrokes();
        qsizetype i = 0;
        for (auto _ : state) {
            const QString text = texts[i];
            q.addBindValue(text);
            q.addBindValue(text + QChar(0xFFFF));
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
            while (q.next())
                for (int c = 0; c < 5; ++c)
                    benchmark::DoNotOptimize(q.value(c));
            i = (i + 1) % texts.size();
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
    state.SetLabel(column.toStdString());
}

// Arguments: the number of records, then the searched field (0 the number, 1 the description).
void sizes(benchmark::internal::Benchmark* b) {
    for (int records : kSizes)
        b->Arg(records);
}
void sizesAndFields(benchmark::internal::Benchmark* b) {
    for (int records : kSizes)
        for (int field : {0, 1})
            b->Args({records, field});
}

BENCHMARK(BM_OpenAndFirstScreen)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Apply(sizesAndFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseSection)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedPrefixQuery)->Apply(sizesAndFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int records : kSizes)
        Data::get(records);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
