#pragma once

#include "platform/Shell.h"

#include <QStringList>

// A shell for tests: starts nothing and records every call, in order, as one line of text
// ("openFolder <path>", "openUrl <url>", "printFile <path>", "startProgram <path> <args>").
// Installs itself while alive.
class RecordingShell : public Shell {
public:
    RecordingShell();
    ~RecordingShell() override;

    void openFolder(const QString& path) override;
    void openUrl(const QUrl& url) override;
    void printFile(const QString& path) override;
    void startProgram(const QString& program, const QStringList& arguments) override;

    // The calls so far; tests may append their own marks to see the order of events.
    QStringList log;

private:
    Shell* previous_;
};
