#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Holds the start folder for one program at a time: the program for as long as it is open, a
// command that replaces the folder's files (a restore) while it works. The lock is the file
// "quillmar.lock" in the folder; one left by a program that has ended (a crash, a power cut) is
// taken over.
class StartFolderLock {
public:
    static const QString kFileName;  // "quillmar.lock"

    // Takes the lock of `startFolder`, waiting up to `waitMs` for another holder to let go (a
    // program that is ending as its successor starts). Throws AppError naming the holder when it
    // is held.
    explicit StartFolderLock(const QString& startFolder, int waitMs = 0);
    ~StartFolderLock();
    StartFolderLock(const StartFolderLock&) = delete;
    StartFolderLock& operator=(const StartFolderLock&) = delete;

private:
    std::unique_ptr<QLockFile> file_;
};
