// One print of the composed 25-article page without the system print dialog: the page marked,
// captured, converted to the 8-bit halftone palette, stored as a BMP file and a PDF, and handed
// to the (quiet) shell. Its parts are measured one by one as well.
//
// The baseline is ImageMagick converting the same page, stored at 24 bits, to an 8-bit
// 256-colour palette BMP, as a separate process started and waited for in the same run.
#include "bench/support/BenchSupport.h"
#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageLabel.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/DocPrintablePage.h"
#include "gui/print/PageImage.h"
#include "gui/print/PrintStep.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace {

// The program with the page composed and on the screen, ready to print.
class ComposedPage {
public:
    // The one page of the run, made by main() and gone before the application object.
    static ComposedPage& get() { return *instance; }
    static inline ComposedPage* instance = nullptr;

    ComposedPage()
        : program_(folder_.path(), folder_.installPath(), dialogs_, shell_),
          printable_(*program_.documentPage()),
          step_(printable_, program_.run(), printer_, dialogs_, shell_) {
        bench::enterArticles(*program_.lineTableWindow(), 25);
        RegisterBrowser* browser = program_.registerBrowser();
        browser->openCustomers();
        browser->table().first();
        browser->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
        browser->close();
        program_.compose();
        bench::waitUntilIdle(program_.documentPage());
    }
    PrintStep::Context context() const {
        PrintStep::Context c;
        c.imageFolder = QDir(folder_.installPath()).filePath(QStringLiteral("DB"));
        c.depth = PageImage::Depth::Bits8;
        return c;
    }
    DocumentPage& page() { return *program_.documentPage(); }
    QWidget* sheet() { return printable_.sheet(); }
    QImage capture() {
        QImage image(sheet()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        sheet()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    PrintStep& step() { return step_; }
    const bench::AutoDialogs& dialogs() const { return dialogs_; }
    QString storedFile(const QString& marker) const {
        return QDir(context().imageFolder)
            .filePath(PrintStep::fileName(program_.run().documentType(), program_.run().firmRecNo,
                                          program_.run().document().number, marker));
    }

private:
    bench::AutoDialogs dialogs_;
    bench::QuietShell shell_;
    bench::StartFolder folder_;
    Program program_;
    DocPrintablePage printable_;
    QPrinter printer_;
    PrintStep step_;
};

void PrintOriginal(benchmark::State& state) {
    ComposedPage& page = ComposedPage::get();
    {
        // The first print of the run also commits the number to the own firm's counter.
        QElapsedTimer clock;
        clock.start();
        page.step().run(PrintStep::kOriginal, page.context());
        state.counters["first_ms"] = clock.nsecsElapsed() / 1e6;
    }
    for (auto _ : state)
        page.step().run(PrintStep::kOriginal, page.context());
    const QString bmp = page.storedFile(PrintStep::kOriginal);
    QFile pdf(bmp.left(bmp.size() - 4) + QStringLiteral(".pdf"));
    if (!page.dialogs().errors.isEmpty() || QImage(bmp).format() != QImage::Format_Indexed8 ||
        !pdf.open(QIODevice::ReadOnly) || !pdf.read(5).startsWith("%PDF"))
        state.SkipWithError("the page was not stored");
    state.counters["bmp_kB"] = QFile(bmp).size() / 1024.0;
    state.counters["pdf_kB"] = pdf.size() / 1024.0;
}
BENCHMARK(PrintOriginal)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void Capture(benchmark::State& state) {
    ComposedPage& page = ComposedPage::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.capture());
    state.SetLabel(QStringLiteral("%1x%2 px")
                       .arg(page.sheet()->width())
                       .arg(page.sheet()->height())
                       .toStdString());
}
BENCHMARK(Capture)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConvertTo8Bits(benchmark::State& state) {
    const QImage capture = ComposedPage::get().capture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PageImage::convert(capture, PageImage::Depth::Bits8));
}
BENCHMARK(ConvertTo8Bits)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteBmp(benchmark::State& state) {
    const QImage stored =
        PageImage::convert(ComposedPage::get().capture(), PageImage::Depth::Bits8);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.bmp"));
    for (auto _ : state)
        PageImage::writeBmp(stored, path);
}
BENCHMARK(WriteBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void Pdf(benchmark::State& state) {
    ComposedPage& page = ComposedPage::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintStep::pdfBytes(page.sheet()));
}
BENCHMARK(Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Debian names ImageMagick 6's own program convert-im6.q16; "convert" may be something else
// earlier on the search path.
QString imageMagick() {
    for (const char* name : {"convert-im6.q16", "magick", "convert"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void ImageMagickTo8Bits(benchmark::State& state) {
    const QString program = imageMagick();
    if (program.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.bmp"));
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    PageImage::writeBmp(PageImage::convert(ComposedPage::get().capture(), PageImage::Depth::Bits24),
                        page);
    const QStringList arguments{page,
                                QStringLiteral("-colors"),
                                QStringLiteral("256"),
                                QStringLiteral("-type"),
                                QStringLiteral("Palette"),
                                QStringLiteral("BMP3:") + out};
    for (auto _ : state) {
        if (QProcess::execute(program, arguments) != 0) {
            state.SkipWithError("ImageMagick failed");
            return;
        }
    }
    if (QImage(out).format() != QImage::Format_Indexed8)
        state.SkipWithError("ImageMagick did not write an 8-bit picture");
    state.SetLabel(QFileInfo(program).fileName().toStdString());
}
BENCHMARK(ImageMagickTo8Bits)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ComposedPage page;
    ComposedPage::instance = &page;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
