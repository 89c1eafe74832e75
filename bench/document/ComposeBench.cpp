// "Към фактурата" on a document of 25 articles: composition from the line table and the
// registers until the page is on the screen and the event loop idle. The baseline is the same,
// already composed page hidden and shown again, which is what showing it costs by itself.
#include "bench/support/BenchSupport.h"
#include "core/document/ComposeDocument.h"
#include "core/invoice/LineTable.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>
#include <memory>

namespace {

constexpr int kArticles = 25;

// The program with 25 articles on the line table and a customer taken, not yet composed.
class Document {
public:
    Document() : program_(folder_.path(), folder_.installPath(), dialogs_, Shell::current()) {
        bench::enterArticles(*program_.lineTableWindow(), kArticles);
        RegisterBrowser* browser = program_.registerBrowser();
        browser->openCustomers();
        browser->table().first();
        browser->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
        browser->close();
        bench::drainEvents();
    }
    Program& program() { return program_; }
    DocumentPage& page() { return *program_.documentPage(); }
    void compose() {
        program_.compose();
        bench::waitUntilIdle(&page());
    }
    // Something a person would see went wrong: an error box, or a page without its articles.
    bool faulty() const {
        const DocumentPage& doc = *program_.documentPage();
        return !dialogs_.errors.isEmpty() ||
               program_.lineTableWindow()->table().lineCounter != kArticles ||
               child<PageGrid>(doc, "StringGrid2")->rowCount() !=
                   kArticles + LineTable::kCaptionRows ||
               doc.fieldLabel(DocumentField::Words)->text().isEmpty();
    }

private:
    bench::AutoDialogs dialogs_;
    bench::StartFolder folder_;
    Program program_;
};

void hide(DocumentPage& page) {
    page.hide();
    bench::drainEvents();
}

void Compose25(benchmark::State& state) {
    Document document;
    QElapsedTimer clock;
    clock.start();
    document.compose();  // the first of the run also makes the page's window
    state.counters["first_ms"] = clock.nsecsElapsed() / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        hide(document.page());
        state.ResumeTiming();
        document.compose();
    }
    if (document.faulty())
        state.SkipWithError("the composed page is not the document");
}
BENCHMARK(Compose25)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void ShowComposedPage(benchmark::State& state) {
    Document document;
    document.compose();
    for (auto _ : state) {
        state.PauseTiming();
        hide(document.page());
        state.ResumeTiming();
        document.page().show();
        bench::waitUntilIdle(&document.page());
    }
}
BENCHMARK(ShowComposedPage)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
