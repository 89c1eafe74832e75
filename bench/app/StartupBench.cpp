// Start-up of the program: from creating its screens (the VAT question answered) to the menu on
// the screen and the event loop idle. The baseline is one bare window created and shown the same
// way in the same run. The application object exists before either starts, so its own fixed cost
// is in neither figure.
//
// `bench_startup --once program|bare` instead measures one cold start in a fresh process (the
// first window of the process pays for fonts and the display connection) and prints the
// milliseconds: the application object, then the window.
#include "bench/support/BenchSupport.h"
#include "gui/platform/Shell.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The menu's size, so that both windows cover the same pixels.
constexpr QSize kMenuSize(360, 720);

std::unique_ptr<QWidget> bareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    window->resize(kMenuSize);
    window->show();
    bench::waitUntilIdle(window.get());
    return window;
}

std::unique_ptr<Program> startProgram(const bench::StartFolder& folder, Dialogs& dialogs,
                                      Shell& shell) {
    auto program = std::make_unique<Program>(folder.path(), folder.installPath(), dialogs, shell);
    program->menu()->show();
    bench::waitUntilIdle(program->menu());
    return program;
}

// Ends what the iteration started and lets the event loop settle, off the clock.
template <typename Started>
void endOffTheClock(benchmark::State& state, std::unique_ptr<Started>& started) {
    state.PauseTiming();
    started.reset();  // a program's menu is not closed: closing it ends the run
    bench::drainEvents();
    state.ResumeTiming();
}

// The program's own start-up and a bare window, one after the other in each iteration, so that
// both meet the same load; the counters give each in milliseconds and their ratio. Each is
// gone before the other starts: a window shown beside the menu takes the activation from it
// where the platform activates new windows, and the menu's repaint would count as the bare
// window's.
void StartUp(benchmark::State& state) {
    const bench::StartFolder folder;
    bench::AutoDialogs dialogs;
    Shell shell;
    double program = 0, bare = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        std::unique_ptr<Program> started = startProgram(folder, dialogs, shell);
        program += clock.nsecsElapsed() / 1e6;
        endOffTheClock(state, started);
        clock.start();
        std::unique_ptr<QWidget> window = bareWindow();
        bare += clock.nsecsElapsed() / 1e6;
        endOffTheClock(state, window);
    }
    if (dialogs.inputs != state.iterations() || !dialogs.errors.isEmpty())
        state.SkipWithError("the start-up did not ask exactly the VAT question");
    const auto average = [](double sum) {
        return benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    };
    state.counters["program_ms"] = average(program);
    state.counters["bare_ms"] = average(bare);
    state.counters["ratio"] = bare > 0 ? program / bare : 0;
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int once(int argc, char** argv, const char* what) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const double application = clock.nsecsElapsed() / 1e6;
    const bench::StartFolder folder;  // made before the clock starts again
    bench::AutoDialogs dialogs;
    clock.restart();
    Shell shell;
    std::unique_ptr<Program> program;
    std::unique_ptr<QWidget> window;
    if (std::strcmp(what, "program") == 0)
        program = startProgram(folder, dialogs, shell);
    else
        window = bareWindow();
    const double shown = clock.nsecsElapsed() / 1e6;
    std::printf("%s application %.2f ms, window %.2f ms\n", what, application, shown);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0)
        return once(argc, argv, argv[2]);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Both measured warm: what the first window of a process pays (fonts, the display's
        // resources) is the --once figure.
        const bench::StartFolder folder;
        bench::AutoDialogs dialogs;
        Shell shell;
        if (startProgram(folder, dialogs, shell)->menu()->size() != kMenuSize) {
            std::fprintf(stderr, "the bare window no longer has the menu's size\n");
            return 1;
        }
        bareWindow().reset();
        bench::drainEvents();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
