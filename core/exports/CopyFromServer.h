#pragma once

#include <QString>

// Moves a firm back from a server to files, the reverse of CopyToServer: reads the five
// registers and the record of issued documents from the server `connectionString` names, in one
// read-only transaction that sees them as they were at its start, and writes them as the
// register files and the record of the start folder `startFolder` ("DB"), which must be empty or
// missing. The files appear together when everything was read and written, or not at all; no
// "server.txt" is written, so the folder works on its files. Returns the server's name; throws
// AppError naming the cause.
QString CopyFromServer(const QString& startFolder, const QString& connectionString);
