// The line table and the amount in words: the work behind one keystroke of a goods take and
// one composition.
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/LineTable.h"
#include "core/words/AmountInWordsBg.h"
#include "core/words/AmountInWordsEn.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

// A new table each iteration, so every measurement fills an empty table with the same 25 articles.
void AddArticle25(benchmark::State& state) {
    for (auto _ : state) {
        LineTable table;
        for (int i = 0; i < 25; ++i) {
            ArticleEntry entry;
            // The price changes with i, so the amounts differ from line to line.
            entry.unitPrice = QString::number(12.5 + i) + QStringLiteral(".37");
            entry.quantity = QStringLiteral("3.25");
            entry.description = QStringLiteral("Доставка на резервни части за машини тип АБВ");
            entry.measure = QStringLiteral("бр.");
            // The last article's short description is the only one that is different.
            if (i == 24)
                entry.description = QStringLiteral("Монтаж");
            // DoNotOptimize keeps the result, so the call is not dropped.
            benchmark::DoNotOptimize(AddArticle(table, entry));
        }
        if (table.lineCounter != 13)  // twelve wrapped articles fill the 25 rows
            state.SkipWithError("unexpected number of articles");
    }
}
BENCHMARK(AddArticle25)->Unit(benchmark::kMicrosecond);

// Four totals, from tens to hundreds of millions, so that every size of number is spelt out in
// each iteration.
void WordsBg(benchmark::State& state) {
    const QString totals[] = {QStringLiteral("45.00"), QStringLiteral("1205.10"),
                              QStringLiteral("123456.78"), QStringLiteral("987654321.99")};
    for (auto _ : state)
        for (const QString& t : totals)
            benchmark::DoNotOptimize(AmountInWordsBg(t));
}
BENCHMARK(WordsBg)->Unit(benchmark::kMicrosecond);

// The same in English, with a foreign currency code passed on every call.
void WordsEn(benchmark::State& state) {
    const QString totals[] = {QStringLiteral("23.00"), QStringLiteral("1205.10"),
                              QStringLiteral("123456.78"), QStringLiteral("987654321.99")};
    for (auto _ : state)
        for (const QString& t : totals)
            benchmark::DoNotOptimize(AmountInWordsEn(t, QStringLiteral("EUR")));
}
BENCHMARK(WordsEn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // An application object exists for the Qt calls the benchmarks make.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
