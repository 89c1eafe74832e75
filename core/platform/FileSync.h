#pragma once

#include <QString>
#include <functional>

// Makes what was written to a file, or a folder's list of names, reach the disk before the
// next step relies on it: a power cut after a rename must not find the renamed file empty.
namespace FileSync {

// Syncs the file `path` to its disk. Throws AppError naming it when the disk refuses.
void file(const QString& path);
// Syncs the folder `path` (the names in it, as renames and new files changed them). Where the
// system cannot sync a folder this does nothing.
void folder(const QString& path);
// Every file and folder under `path`, the folders after the files in them, `path` last.
void tree(const QString& path);

// For tests: `observer` is told each path as it has been synced; an empty one stops it.
void setObserver(std::function<void(const QString& path)> observer);

}  // namespace FileSync
