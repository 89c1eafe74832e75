/*
 * Desktop actions (opening folders, links and files, starting programs) go through one instance:
 * current() returns the installed Shell if there is one, or else a built-in one that hands each
 * action to the desktop.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
Shell* installed = nullptr;
}

Shell::~Shell() = default;

void Shell::openFolder(const QString& path) {
    const QFileInfo folder(path);
    // A path that is not an existing folder is ignored without a message.
    if (!folder.isDir())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

void Shell::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

void Shell::printFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void Shell::startProgram(const QString& program, const QStringList& arguments) {
    QProcess::startDetached(QFileInfo(program).absoluteFilePath(), arguments);
}

Shell& Shell::current() {
    static Shell desktop;
    return installed ? *installed : desktop;
}

Shell* Shell::install(Shell* shell) {
    Shell* previous = installed;
    installed = shell;
    return previous;
}
