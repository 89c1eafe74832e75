#pragma once

#include "gui/platform/Shell.h"

#include <QStringList>

// A shell for tests: records every call, in order, as one line of text ("openFolder <path>",
// "openUrl <url>", "printFile <path>", "startProgram <path> <args>", "runProgram <path> <args>").
// It starts nothing, except the programs whose exit status is asked for (runProgram), which
// tests stand in for on the PATH. Installs itself while alive.
class RecordingShell : public Shell {
public:
    RecordingShell();
    ~RecordingShell() override;

    void openFolder(const QString& path) override;
    void openUrl(const QUrl& url) override;
    void printFile(const QString& path) override;
    void startProgram(const QString& program, const QStringList& arguments) override;
    int runProgram(const QString& program, const QStringList& arguments, int waitMs) override;

    // The calls so far; tests may append their own marks to see the order of events.
    QStringList log;

private:
    Shell* previous_;
};
