// Start-up of the program: from creating its screens (the VAT question answered) to the menu on
// the screen and the event loop idle. The baseline is one bare window created and shown the same
// way in the same run. The application object exists before either starts, so its own fixed cost
// is in neither figure.
//
// `bench_startup --once program|bare|parts` instead measures one cold start in a fresh process (the
// first window of the process pays for fonts and the display connection) and prints the
// milliseconds: the application object, then the window.
#include "app/MainMenu.h"
#include "app/Program.h"
#include "bench/support/BenchSupport.h"
#include "document/DocumentPage.h"
#include "document/DocumentTakeTarget.h"
#include "document/InvoiceRun.h"
#include "invoice/LineTableWindow.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "print/DocPrintablePage.h"
#include "print/PrintDialog.h"
#include "registers/RegisterBrowser.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The menu's size, so that both windows cover the same pixels.
constexpr QSize kMenuSize(360, 480);

std::unique_ptr<QWidget> bareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    window->resize(kMenuSize);
    window->show();
    bench::waitUntilIdle(window.get());
    return window;
}

std::unique_ptr<Program> startProgram(const bench::StartFolder& folder) {
    auto program = std::make_unique<Program>(folder.path(), folder.installPath(),
                                             Dialogs::current(), Shell::current());
    program->menu()->show();
    bench::waitUntilIdle(program->menu());
    return program;
}

void StartUp(benchmark::State& state) {
    const bench::StartFolder folder;
    bench::AutoDialogs dialogs;
    for (auto _ : state) {
        std::unique_ptr<Program> program = startProgram(folder);
        state.PauseTiming();
        program.reset();  // not closed: closing the menu ends the run
        bench::drainEvents();
        state.ResumeTiming();
    }
    if (dialogs.inputs != state.iterations() || !dialogs.errors.isEmpty())
        state.SkipWithError("the start-up did not ask exactly the VAT question");
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same start-up taken apart, to see where its time goes: each screen created as the program
// creates it, then the menu shown. The times are in milliseconds.
struct Parts {
    double main = 0, form1 = 0, form4 = 0, doc = 0, printDlgNik = 0, shown = 0;
};

class ScreensOneByOne {
public:
    ScreensOneByOne(const bench::StartFolder& folder, Parts& laps) {
        QElapsedTimer clock;
        clock.start();
        const auto lap = [&clock](double& sum) {
            sum += clock.nsecsElapsed() / 1e6;
            clock.restart();
        };
        run_ = std::make_unique<InvoiceRun>(folder.path());
        menu_ = std::make_unique<MainMenu>(MenuActions{}, Dialogs::current());
        lap(laps.main);
        lineTable_ = std::make_unique<LineTableWindow>(folder.path(), run_->table(),
                                                       run_->settings(), Dialogs::current());
        lap(laps.form1);
        taker_ = std::make_unique<DocumentTakeTarget>(*run_, Dialogs::current());
        browser_ = std::make_unique<RegisterBrowser>(folder.path(), *taker_, Dialogs::current());
        lap(laps.form4);
        page_ = std::make_unique<DocumentPage>(*run_);
        lap(laps.doc);
        printable_ = std::make_unique<DocPrintablePage>(*page_);
        dialog_ =
            std::make_unique<PrintDialog>(*printable_, *run_, folder.installPath(), page_.get());
        lap(laps.printDlgNik);
        menu_->show();
        bench::waitUntilIdle(menu_.get());
        lap(laps.shown);
    }
    ~ScreensOneByOne() {
        dialog_.reset();
        page_.reset();
        browser_.reset();
        taker_.reset();
        lineTable_.reset();
        menu_.reset();
        run_.reset();
        bench::drainEvents();
    }

private:
    std::unique_ptr<InvoiceRun> run_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<LineTableWindow> lineTable_;
    std::unique_ptr<DocumentTakeTarget> taker_;
    std::unique_ptr<RegisterBrowser> browser_;
    std::unique_ptr<DocumentPage> page_;
    std::unique_ptr<DocPrintablePage> printable_;
    std::unique_ptr<PrintDialog> dialog_;
};

void StartUpParts(benchmark::State& state) {
    const bench::StartFolder folder;
    bench::AutoDialogs dialogs;
    Parts laps;
    for (auto _ : state) {
        auto screens = std::make_unique<ScreensOneByOne>(folder, laps);
        state.PauseTiming();
        screens.reset();
        state.ResumeTiming();
    }
    const auto average = [](double sum) {
        return benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    };
    state.counters["Main_ms"] = average(laps.main);
    state.counters["Form1_ms"] = average(laps.form1);
    state.counters["Form4_ms"] = average(laps.form4);
    state.counters["Doc_ms"] = average(laps.doc);
    state.counters["PrintDlgNik_ms"] = average(laps.printDlgNik);
    state.counters["shown_ms"] = average(laps.shown);
}
BENCHMARK(StartUpParts)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = bareWindow();
        state.PauseTiming();
        window.reset();
        bench::drainEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int once(int argc, char** argv, const char* what) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const double application = clock.nsecsElapsed() / 1e6;
    const bench::StartFolder folder;  // made before the clock starts again
    bench::AutoDialogs dialogs;
    clock.restart();
    std::unique_ptr<Program> program;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ScreensOneByOne> screens;
    Parts laps;
    if (std::strcmp(what, "program") == 0)
        program = startProgram(folder);
    else if (std::strcmp(what, "parts") == 0)
        screens = std::make_unique<ScreensOneByOne>(folder, laps);
    else
        window = bareWindow();
    const double shown = clock.nsecsElapsed() / 1e6;
    std::printf("%s application %.2f ms, window %.2f ms\n", what, application, shown);
    if (screens)
        std::printf("  Main %.2f, Form1 %.2f, Form4 %.2f, Doc %.2f, PrintDlgNik %.2f, shown %.2f\n",
                    laps.main, laps.form1, laps.form4, laps.doc, laps.printDlgNik, laps.shown);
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
        startProgram(folder).reset();
        bareWindow().reset();
        bench::drainEvents();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
