#pragma once

#include <QList>
#include <QString>

// What moving a firm to a server copied.
struct CopiedFirm {
    struct Register {
        QString fileName;  // "customer.db"
        QString caption;   // "КЛИЕНТИ"
        int records = 0;
    };
    QString serverName;   // "host:port/database"
    QString settingFile;  // the start folder's "server.txt", now naming the server
    QString movedMark;    // the file that marks the register files as moved
    QList<Register> registers;
    int documents = 0;
};

// Moves the firm of `startFolder` to the empty server database `connectionString` names (libpq
// key=value or URI form, without a password): in one server transaction the five registers with
// their records in order, then the record of issued documents with its documents, logos and ids.
// A database that holds any table is refused, and any failure rolls the whole transaction back,
// leaving the database as it was. Only after the commit does "server.txt" name the server, so
// the desk works on it from then on; the register files stay in "DB" as they were, marked as
// moved (ServerSetting::kMovedFileName), so that the program refuses them without "server.txt".
// Throws AppError naming the cause; a start folder that already has "server.txt", or whose
// registers were moved before, is refused before anything is read.
CopiedFirm CopyToServer(const QString& startFolder, const QString& connectionString);
