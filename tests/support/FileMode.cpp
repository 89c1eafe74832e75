/*
 * Reads mode bits through lstat, so a symbolic link reports its own mode rather than its target's.
 */
#include "support/FileMode.h"

#include <sys/stat.h>
#include <QFile>

int fileMode(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The 07777 mask drops the file-type bits and keeps the permissions with the setuid, setgid
    // and sticky bits.
    return int(info.st_mode & 07777);
}
