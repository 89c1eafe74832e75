// One desk of the two-desk tests.
//
//   qm_number_desk <start folder> <documents> <go file>
// says "ready" and waits until the go file appears (so that both desks start together), then
// composes documents on a start folder and issues their numbers with the program's own
// composition and number commit, over and over. A number that the other desk issued meanwhile is
// refused ("вече е издаден"); the desk then composes again, as a person would, and any other
// refusal ends it. Prints every number it issued, one a line, and at the end how often it was
// refused ("refused N") on the error output.
//
//   qm_number_desk <start folder> take <quantity> <go file>
// shows the goods register's first record, waits until the go file appears (so that both desks
// have read the same stock; it says "ready" when it has), takes the quantity of it as the
// browser's "Добави" does and issues an invoice of it. Prints "taken" when the invoice sold it,
// or "short" (the program said there is not that much in stock).

#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/platform/AppError.h"
#include "core/record/NumberCommit.h"
#include "core/registers/RegisterTable.h"
#include "support/AnsweringDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace {

void waitForGo(const QString& goFile) {
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(goFile))
        QThread::usleep(200);
}

int take(const QString& start, const QString& quantity, const QString& goFile) {
    // The quantity question is answered; nobody reads a message.
    AnsweringDialogs dialogs;
    dialogs.everyAnswer = quantity;
    InvoiceRun run(start);
    run.table().setHomeCurrency(HomeCurrency::euro());  // its invoice is dated 2026
    RegisterTable goods;
    goods.open(run.registerFolder(), QStringLiteral("stock.db"));
    goods.first();
    waitForGo(goFile);
    TakeSteps::takeGoods(goods, goods.text(QStringLiteral("Описание на стока/услуга")), run,
                         dialogs);
    const QString notEnough = QStringLiteral("Няма толкова количество в наличност!");
    // The take only checks: the invoice's first print sells. A number the other desk issued
    // meanwhile is composed again.
    for (int tries = 0; tries < 1000; ++tries) {
        try {
            ComposeDocument(run, QStringLiteral("14.12.2026"), dialogs);
            CommitNumber(run, {}, {}, dialogs);
            std::printf("taken\n");
            return 0;
        } catch (const AppError& e) {
            if (e.message().startsWith(notEnough)) {
                std::printf("short\n");
                return 0;
            }
            if (!e.message().contains(QStringLiteral("вече е издаден")))
                throw;
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[2], "take") == 0) {
        try {
            return take(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
        } catch (const AppError& e) {
            std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
            return 1;
        }
    }
    if (argc != 4)
        return 2;
    const int documents = QString::fromLocal8Bit(argv[2]).toInt();
    // Nobody sits at this desk: composition asks nothing of the own firm and the bank.
    AnsweringDialogs dialogs;
    InvoiceRun run(QString::fromLocal8Bit(argv[1]));
    // Documents dated from 2026 on are issued in euro.
    run.table().setHomeCurrency(HomeCurrency::euro());
    waitForGo(QString::fromLocal8Bit(argv[3]));
    int refused = 0;
    for (int issued = 0; issued < documents;) {
        try {
            ComposeDocument(run, QStringLiteral("14.12.2026"), dialogs);
            CommitNumber(run, {}, {}, dialogs);
            std::printf("%s\n", run.document().number.toLatin1().constData());
            ++issued;
        } catch (const AppError& e) {
            if (!e.message().contains(QStringLiteral("вече е издаден")) || ++refused > 100000) {
                std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
                return 1;
            }
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "refused %d\n", refused);
    return 0;
}
