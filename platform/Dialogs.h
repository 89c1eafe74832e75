#pragma once

#include <QString>
#include <optional>

// The modal dialogs the program asks of the desktop. Screens reach the one installed instance
// through Dialogs::current(); the program installs the Qt one, tests install a scripted one.
class Dialogs {
public:
    virtual ~Dialogs();

    // A modal message box with an OK button.
    virtual void message(const QString& text) = 0;
    // A modal input box; the entered text after OK, nothing after Cancel.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& preset) = 0;
    // The error box that shows an operation's failure.
    virtual void error(const QString& text) = 0;

    static Dialogs& current();
    // Installs `dialogs` (not owned) and returns the one it replaces.
    static Dialogs* install(Dialogs* dialogs);
};
