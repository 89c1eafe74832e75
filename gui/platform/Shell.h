#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What the program asks of the desktop shell: open a folder, a web address or a file, and start
// a program. Everything it starts runs as a separate process; only runProgram() waits a
// little for its exit status. Nothing here builds a command line from text: a program gets its
// arguments as a list.
//
// The methods do the real thing; tests install a recording subclass through install().
class Shell {
public:
    virtual ~Shell();

    // A folder window on `path`; a folder that does not exist opens nothing.
    virtual void openFolder(const QString& path);
    // The desktop's browser on `url`.
    virtual void openUrl(const QUrl& url);
    // The desktop's default application for the file `path`, from which the person prints it.
    virtual void printFile(const QString& path);
    // Starts the program `program` with `arguments`. A relative path is taken relative to the
    // current folder, never looked up in the search path.
    virtual void startProgram(const QString& program, const QStringList& arguments);
    // Starts `program` with `arguments` as startProgram() does and waits up to `waitMs` for it
    // to end: its exit status when it ended in time; kStillRunning when it runs on (it is left
    // running, and this program's end does not end it); kFailed when it could not be started
    // or crashed.
    virtual int runProgram(const QString& program, const QStringList& arguments, int waitMs);
    static constexpr int kStillRunning = -1;
    static constexpr int kFailed = -2;

    // The installed shell, or the desktop's own when none is installed.
    static Shell& current();
    // Installs `shell` (not owned; nullptr brings back the desktop's) and returns the one it
    // replaces.
    static Shell* install(Shell* shell);
};
