#pragma once

#include "exports/ExportCommand.h"

#include <optional>

// quillmar-export's backup commands: "backup [-o FILE]", "restore FILE" and "check FILE", each
// with "--folder DIR".
namespace BackupCommand {

// Runs `arguments` when they are a backup command; nothing when they are another command.
std::optional<ExportCommand::Result> run(const QStringList& arguments,
                                         const QString& defaultFolder);

// The lines of the help text that tell the backup commands.
QString helpText();

}  // namespace BackupCommand
