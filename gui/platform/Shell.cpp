/*
 * Carries out the desktop requests: folders, addresses and files go to QDesktopServices, and
 * programs start as separate processes from absolute paths with list arguments. A shell installed
 * through install() stands in for the static desktop one for every caller of current() until
 * nullptr is installed again.
 */
#include "gui/platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
Shell* installed = nullptr;
}

Shell::~Shell() = default;

void Shell::openFolder(const QString& path) {
    const QFileInfo folder(path);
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

int Shell::runProgram(const QString& program, const QStringList& arguments, int waitMs) {
    // Owned by nothing that is destroyed with this program: a QProcess that is destroyed kills
    // its process, and what it started (a mail program) may well outlive us.
    auto* process = new QProcess;
    // Output and errors go to the null device, so nothing the program writes is kept.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QFileInfo(program).absoluteFilePath(), arguments);
    // A program that cannot be started in time is reported as kFailed and its process object is
    // deleted at once.
    if (!process->waitForStarted(waitMs)) {
        delete process;
        return kFailed;
    }
    if (!process->waitForFinished(waitMs)) {
        // The process object deletes itself once the program ends; until then it stays alive, so
        // the program is not killed.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return kStillRunning;
    }
    // A crash counts as kFailed; a normal exit returns the program's own exit code.
    const int status =
        process->exitStatus() == QProcess::NormalExit ? process->exitCode() : kFailed;
    delete process;
    return status;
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
