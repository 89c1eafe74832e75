#pragma once

#include "cli/ExportCommand.h"

// quillmar-export's backup commands: "backup [-o FILE]", "restore FILE" and "check FILE", each
// with "--folder DIR".
namespace BackupCommand {

// Whether `command` is one of the backup commands.
bool isCommand(const QString& command);

// Runs the backup command `command` with its `operands` (the archive of restore and check),
// `archive` the file of -o, on the start folder `start`. A restore moves the desk onto the
// server an archive's "server.txt" names only when `server` (--server) names it too;
// `allowOlder` lets a restore step the counters back. Throws UsageError for a wrong command
// line, AppError when the archive is refused or cannot be written, or the folder is held by
// another program.
ExportCommand::Result run(const QString& command, const QStringList& operands,
                          const QString& archive, const QString& start, const QString& server,
                          bool allowOlder = false);

// The lines of the help text that tell the backup commands.
QString helpText();

}  // namespace BackupCommand
