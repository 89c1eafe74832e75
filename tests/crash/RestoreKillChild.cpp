// The child of the restore kill test (the protocol is KillZygote's). Each worker restores the
// archive into the start folder, whose pictures are in its "DB" folder, reports 1 when the
// restore has finished and then waits to be killed:
//
//   restore <archive> <start folder>

#include "KillZygote.h"

#include "core/exports/BackupRestore.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    return KillZygote::serveOrders([](const QStringList& order) {
        if (order.size() != 3 || order[0] != u"restore")
            return 2;
        const QString start = order[2];
        KillZygote::report(-1);
        restoreBackup(order[1], BackupFolders{start, QDir(start).filePath(QStringLiteral("DB"))});
        KillZygote::report(1);
        for (;;)
            ::pause();
    });
}
