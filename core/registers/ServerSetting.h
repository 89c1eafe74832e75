#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Where a start folder's registers and record of issued documents live when they are not the
// folder's own files: a PostgreSQL server named by the file "server.txt" in the start folder,
// which holds one libpq connection string, as key=value pairs or as a URI. Options other than
// the password pass to libpq as written (sslmode and the rest); the password never comes from
// the program's files, only from libpq's own password file or from the person, for one run.
class ServerSetting {
public:
    static const QString kFileName;  // "server.txt"
    // Left in the registers' folder ("DB") when the firm was moved to a server: its first line
    // is the connection string, its second the time of the move.
    static const QString kMovedFileName;  // "moved-to-server.txt"

    // The setting of the start folder `startFolder`; nothing when it has no "server.txt".
    // Throws AppError naming the file when it cannot be read or holds no usable setting, and
    // when the folder has no "server.txt" but its registers were moved to a server: working on
    // them would issue again the numbers the server has issued since. The message names the
    // server and says how to go on.
    static std::optional<ServerSetting> forStartFolder(const QString& startFolder);
    // The same for the start folder whose registers' folder ("DB") is `registerFolder`.
    static std::optional<ServerSetting> forRegisterFolder(const QString& registerFolder);

    // Marks the registers of `startFolder` as moved to the server `connectionString` names.
    // Throws AppError when the mark cannot be written.
    static void markMoved(const QString& startFolder, const QString& connectionString);

    // Reads a connection string. `source` names where it came from in the error it throws
    // (AppError) for a malformed string or one that holds a password.
    static ServerSetting parse(const QString& text, const QString& source);

    // The value of a libpq option, empty when the string does not set it.
    QString option(const QString& key) const;
    // The server and database as a person names them in a message: "host:port/database".
    QString name() const;
    // The key=value form libpq reads, every value quoted.
    QString connectionString() const;

    const QList<QPair<QString, QString>>& options() const { return options_; }

private:
    QList<QPair<QString, QString>> options_;
};
