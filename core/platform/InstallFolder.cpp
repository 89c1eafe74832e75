#include "core/platform/InstallFolder.h"

#include <QDir>
#include <QStandardPaths>

QString installFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\Quillmar2007");
#else
    // The medium's setup script finds the folder the same way (XDG_DATA_HOME when it is an
    // absolute path, otherwise ~/.local/share); keep the two in step.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/Quillmar2007"));
#endif
}
