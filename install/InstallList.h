#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The install list "install.txt" of the distribution medium and the installation it drives.
//
// Each line is a path on the medium with "\" between its parts; its first part names the
// medium's folder that holds the entries and is dropped for the target below the installation
// folder. What a line is comes from its text alone, case-sensitively:
//   no "."                  a folder to create (one level: its parent must exist)
//   "." and "db" or "MB"    a kept file: copied only when the target does not exist yet, so the
//                           registers a user has filled survive a second installation
//   "." and neither         a replaced file: copied over the target
// Lines are handled in file order and a line that fails is skipped silently, except a file entry
// whose target is a symbolic link: it is refused, and said so. Installed files get their mode
// from what they are, never from the medium: 0600 below "DB", 0755 for a file the medium marks
// runnable, 0644 for the rest.
namespace InstallList {

enum class Kind { Folder, KeptFile, ReplacedFile };

Kind kindOf(const QString& line);

// The path below the installation folder that `line` names, with "/" between its parts; the
// whole line when it has no "\". Nothing when the line could reach outside the medium or the
// installation folder: a ".." part, an absolute path or a drive letter.
std::optional<QString> targetOf(const QString& line);

// The lines of "install.txt" in `mediumFolder` (Windows-1251; CR LF, LF or CR; nothing
// trimmed). Throws AppError when the list cannot be read or is larger than kInstallListLimit.
QStringList read(const QString& mediumFolder);

// Creates `installFolder` (0700, with its parent when missing) and handles `lines` in order,
// taking the sources from `mediumFolder`; the folders the lines name are made 0700 too. Nothing
// outside `installFolder` is created or replaced. Returns the message of every refused entry.
// Throws AppError when the installation folder itself cannot be made: then no line could
// succeed, and saying nothing would pass a failed installation off as done.
QStringList install(const QStringList& lines, const QString& mediumFolder,
                    const QString& installFolder);

}  // namespace InstallList
