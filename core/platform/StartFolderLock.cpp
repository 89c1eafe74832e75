#include "core/platform/StartFolderLock.h"

#include "core/platform/AppError.h"

#include <QDir>
#include <QLockFile>

const QString StartFolderLock::kFileName = QStringLiteral("quillmar.lock");

StartFolderLock::StartFolderLock(const QString& startFolder, int waitMs)
    : file_(std::make_unique<QLockFile>(QDir(startFolder).filePath(kFileName))) {
    // A lock is stale only when its program has ended, however long it has been held.
    file_->setStaleLockTime(0);
    if (file_->tryLock(waitMs))
        return;
    // A lock file that names no holder was left by a program that ended between making it and
    // writing its name into it (a crash, a power cut). Given a second in which a live maker
    // would have written it, it is removed, unless a running program holds the system's lock
    // on it, and taken.
    const auto namesNoHolder = [&] {
        qint64 pid = 0;
        QString host, program;
        return file_->error() == QLockFile::LockFailedError &&
               !file_->getLockInfo(&pid, &host, &program);
    };
    if (namesNoHolder() && (file_->tryLock(1000) ||
                            (namesNoHolder() && file_->removeStaleLockFile() && file_->tryLock(0))))
        return;
    const QString folder = QDir::toNativeSeparators(QDir(startFolder).absolutePath());
    qint64 pid = 0;
    QString host;
    QString program;
    if (file_->error() == QLockFile::LockFailedError && file_->getLockInfo(&pid, &host, &program))
        throw AppError(QStringLiteral("Папката \"%1\" се използва от %2 (процес %3 на %4). "
                                      "Затворете я там и опитайте отново.")
                           .arg(folder, program)
                           .arg(pid)
                           .arg(host));
    throw AppError(QStringLiteral("Папката \"%1\" не може да бъде заета: файлът \"%2\" в нея не "
                                  "може да бъде записан.")
                       .arg(folder, kFileName));
}

StartFolderLock::~StartFolderLock() = default;
