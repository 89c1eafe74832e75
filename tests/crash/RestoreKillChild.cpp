// The child of the restore kill test (the protocol is KillZygote's). Each worker restores the
// archive into the start folder, whose pictures are in its "DB" folder, reports 1 when the
// restore has finished and then waits to be killed:
//
//   restore <archive> <start folder> [<microseconds>]
//
// Beside the restore, a watcher looks for the restore's journal in the start folder and reports
// 0 the moment it sees it: from then on the restore is moving files. With <microseconds>, the
// worker kills itself that long after it saw the journal, so that a kill falls among the moves
// however long the checks before them take.

#include "KillZygote.h"

#include "core/exports/BackupRestore.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    return KillZygote::serveOrders([](const QStringList& order) {
        if ((order.size() != 3 && order.size() != 4) || order[0] != u"restore")
            return 2;
        const QString start = order[2];
        const QByteArray journal =
            QFile::encodeName(QDir(start).filePath(QStringLiteral("restore-journal.json")));
        const long long killAfter = order.size() == 4 ? order[3].toLongLong() : -1;
        std::atomic<bool> done{false};
        KillZygote::report(-1);
        std::thread watcher([&] {
            while (!done) {
                if (::access(journal.constData(), F_OK) == 0) {
                    KillZygote::report(0);
                    if (killAfter >= 0) {
                        std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
                        ::raise(SIGKILL);
                    }
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        restoreBackup(order[1], BackupFolders{start, QDir(start).filePath(QStringLiteral("DB"))});
        done = true;
        watcher.join();
        KillZygote::report(1);
        for (;;)
            ::pause();
    });
}
