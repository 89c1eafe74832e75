// The register browser's speed on goods registers of 10 000, 100 000 and 1 000 000 records:
// opening one with the first screen of the grid, and one keystroke of a search (locate, filter,
// refresh and the grid's first screen again). The same searches run as plain SQLite prefix
// queries over an indexed copy of the same data, for comparison.
#include "registers/RegisterSearch.h"
#include "registers/RegisterTable.h"
#include "registers/RegisterTableModel.h"
#include "registers/SeedRegisters.h"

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

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kScreenRows = 20;  // rows the grid shows at its designed height

const QString kNumber = QStringLiteral("Пор. №");
const QString kDescription = QStringLiteral("Описание на стока/услуга");

// The typed texts: every prefix of each is one keystroke, then the box is emptied.
const QStringList kTyped{QStringLiteral("болт"), QStringLiteral("ГАЙКА М8"),
                         QStringLiteral("шайба 12"), QStringLiteral("P0421"),
                         QStringLiteral("Винт'")};

QStringList keystrokes() {
    QStringList texts;
    for (const QString& t : kTyped) {
        for (qsizetype n = 1; n <= t.size(); ++n)
            texts << t.left(n);
        texts << QString();
    }
    return texts;
}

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
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            run(q, QStringLiteral("BEGIN"));
            q.prepare(QStringLiteral("INSERT INTO stock VALUES (?, ?, ?, ?, ?)"));
            const QStringList words{u"Болт"_qs,  u"гайка"_qs, u"Шайба"_qs, u"винт"_qs,
                                    u"ПИРОН"_qs, u"скоба"_qs, u"Дюбел"_qs, u"тръба"_qs,
                                    u"Кабел"_qs, u"лента"_qs, u"Панта"_qs, u"ключ"_qs};
            const QStringList sizes{u"М6"_qs, u"М8"_qs, u"м10"_qs, u"12"_qs, u"3/4"_qs};
            quint32 seed = 12345;
            const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
            for (int i = 0; i < records; ++i) {
                q.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("%1 %2 поцинкован, партида %3")
                                   .arg(words[next() % words.size()], sizes[next() % sizes.size()])
                                   .arg(next() % 1000));
                q.addBindValue(QStringLiteral("бр."));
                q.addBindValue(QString::number(next() % 500));
                q.addBindValue(QStringLiteral("%1.%2").arg(next() % 100).arg(next() % 100));
                if (!q.exec())
                    throw std::runtime_error(q.lastError().text().toStdString());
            }
            run(q, QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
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

void showFirstScreen(RegisterTableModel& model) {
    const int rows = std::min(model.rowCount(), kScreenRows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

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
        SearchRegister(table, section, texts[i], true);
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
        SearchRegister(table, kDescription, QString(), true);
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
