// One run of the program whose peak memory (the kernel's high-water mark of resident memory) is
// printed at the end, in megabytes:
//
//   bench_memory prepare FOLDER GOODS  fills a start folder, with GOODS goods (not measured)
//   bench_memory bare                  one bare window shown: what any Qt program pays
//   bench_memory program FOLDER        the program started on FOLDER, its menu shown
//   bench_memory goods FOLDER          as `program`, then the goods register opened from the
//                                      menu, a search typed letter by letter and emptied, and
//                                      the grid paged to its last record
#include "bench/support/BenchSupport.h"
#include "core/platform/Dialogs.h"
#include "gui/platform/Shell.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: bench_memory prepare FOLDER GOODS | bare | program FOLDER | "
                 "goods FOLDER\n");
    return 2;
}

void browseGoods(Program& program) {
    program.menu()->findChild<QToolButton*>("SpeedButton3")->click();
    RegisterBrowser* browser = program.registerBrowser();
    bench::waitUntilIdle(browser);
    const QString typed = QStringLiteral("болт м8");
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        browser->findChild<QLineEdit*>("Edit1")->setText(typed.left(n));
        bench::drainEvents();
    }
    browser->findChild<QLineEdit*>("Edit1")->clear();
    bench::drainEvents();
    browser->table().last();
    bench::drainEvents();
    if (browser->table().recordCount() == 0)
        throw std::runtime_error("the goods register is empty");
    std::printf("goods records %d\n", browser->table().recordCount());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const QByteArray mode = argv[1];
    try {
        if (mode == "prepare" && argc == 4) {
            QCoreApplication app(argc, argv);
            bench::fillStartFolder(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
            return 0;
        }
        QApplication app(argc, argv);
        bench::AutoDialogs dialogs;
        if (mode == "bare" && argc == 2) {
            QWidget window;
            window.resize(360, 480);
            window.show();
            bench::waitUntilIdle(&window);
        } else if ((mode == "program" || mode == "goods") && argc == 3) {
            QTemporaryDir install;
            Program program(QString::fromLocal8Bit(argv[2]), install.path(), Dialogs::current(),
                            Shell::current());
            program.menu()->show();
            bench::waitUntilIdle(program.menu());
            if (mode == "goods")
                browseGoods(program);
            if (!dialogs.errors.isEmpty())
                throw std::runtime_error(dialogs.errors.first().toStdString());
        } else {
            return usage();
        }
        std::printf("%s peak %.1f MB\n", mode.constData(), bench::peakResidentMegabytes());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
