// The child of the kill tests. Started once per test program, it waits for orders on its
// standard input, one a line with tabs between its parts, and for each forks a worker that makes
// one kind of change over and over until the test kills it:
//
//   settings <folder> <writes done>   reports 2k-1 when write k begins and 2k when it is done
//   stock|counter|edit|insert <DB folder> <changes done>   reports k after change k
//
// On its standard output it writes records of two numbers: (0, worker's process id), (1, a
// report; -1 when the worker is ready) and (2, the worker's wait status) once the worker is gone.
// Forking a small process that has already started is quick, so the tests can kill hundreds of
// workers in a few seconds, each one a fresh process like the program.

#include "KillWork.h"
#include "KillZygote.h"

#include "core/document/InvoiceRun.h"
#include "core/registers/RegisterTable.h"
#include "support/AnsweringDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>

namespace {

int run(const QString& command, const QString& folder, std::int64_t k) {
    if (command == u"settings") {
        KillZygote::report(-1);
        for (;;) {
            ++k;
            KillZygote::report(2 * k - 1);
            KillWork::settingsOfWrite(k).save(folder);
            KillZygote::report(2 * k);
        }
    }
    const QString file = command == u"stock"     ? QStringLiteral("stock.db")
                         : command == u"counter" ? QStringLiteral("Firm.db")
                                                 : QStringLiteral("customer.db");
    RegisterTable table;
    table.open(folder, file);
    // The folder is a start folder's "DB": the run finds its registers there.
    InvoiceRun run(QDir(folder).absoluteFilePath(QStringLiteral("..")));
    // The goods take's quantity question is answered with one step; there is nobody to read a
    // message.
    AnsweringDialogs dialogs;
    dialogs.everyAnswer = KillWork::kStep;
    KillZygote::report(-1);
    for (;;) {
        ++k;
        if (command == u"stock")
            KillWork::reduceStock(table, run, dialogs);
        else if (command == u"counter")
            KillWork::commitNumber(table, run, dialogs);
        else if (command == u"edit")
            KillWork::editInGrid(table, k);
        else if (command == u"insert")
            KillWork::insertInGrid(table, k);
        else
            return 2;
        KillZygote::report(k);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The workers find the database driver loaded already.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    return KillZygote::serveOrders([](const QStringList& order) {
        return order.size() == 3 ? run(order[0], order[1], order[2].toLongLong()) : 2;
    });
}
