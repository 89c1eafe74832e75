/*
 * Stands in for the installed shell while the object lives. The constructor installs it and keeps
 * what Shell::install hands back, and the destructor reinstalls that. Each call appends one line
 * to log. Only runProgram goes further and passes the call on to the base Shell, so a real exit
 * status comes back.
 */
#include "support/RecordingShell.h"

// Installing in the initializer makes previous_ hold the shell that was current before, so scoped
// recorders put things back in reverse order of creation.
RecordingShell::RecordingShell() : previous_(Shell::install(this)) {}

RecordingShell::~RecordingShell() {
    Shell::install(previous_);
}

void RecordingShell::openFolder(const QString& path) {
    log << QStringLiteral("openFolder ") + path;
}

void RecordingShell::openUrl(const QUrl& url) {
    log << QStringLiteral("openUrl ") + url.toString();
}

void RecordingShell::printFile(const QString& path) {
    log << QStringLiteral("printFile ") + path;
}

void RecordingShell::startProgram(const QString& program, const QStringList& arguments) {
    log << (QStringList{QStringLiteral("startProgram"), program} + arguments).join(u' ');
}

int RecordingShell::runProgram(const QString& program, const QStringList& arguments, int waitMs) {
    log << (QStringList{QStringLiteral("runProgram"), program} + arguments).join(u' ');
    // The log line is written before the base call runs the program, so it is there whatever the
    // run returns.
    return Shell::runProgram(program, arguments, waitMs);
}
