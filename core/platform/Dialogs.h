#pragma once

#include "core/platform/PaymentForm.h"

#include <QString>
#include <optional>

class QPrinter;

// The modal dialogs the program asks of the desktop. The screens and the operations are handed
// the instance they ask; the one error guard reaches the installed one through
// Dialogs::current(). The program uses the Qt one, tests a scripted one.
class Dialogs {
public:
    virtual ~Dialogs();

    // A modal message box with an OK button.
    virtual void message(const QString& text) = 0;
    // A modal question with the buttons Yes and No; true after Yes.
    virtual bool question(const QString& text) = 0;
    // A modal input box; the entered text after OK, nothing after Cancel.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& preset) = 0;
    // A modal input box for a password, which is not shown as it is typed; the password after
    // OK, nothing after Cancel. Dialogs that cannot ask a person answer Cancel.
    virtual std::optional<QString> password(const QString& title, const QString& prompt);
    // The error box that shows an operation's failure.
    virtual void error(const QString& text) = 0;
    // The system print dialog for `printer`; true when the person confirmed it, leaving the
    // printer set up as chosen.
    virtual bool print(QPrinter& printer) = 0;
    // The payment form filled with `proposed`: the form as entered after OK, nothing after
    // Cancel. Dialogs that cannot ask a person answer Cancel.
    virtual std::optional<PaymentForm> payment(const PaymentForm& proposed);
    // The picture-file dialog; the chosen file, or nothing after Cancel.
    virtual std::optional<QString> openPicture(const QString& title) = 0;
    // The open-file dialog for a file of the kinds `filter` names, as "ZIP (*.zip)"; the chosen
    // file, or nothing after Cancel. Dialogs that cannot ask a person answer Cancel.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter);
    // The folder dialog; the chosen folder, or nothing after Cancel. Dialogs that cannot ask a
    // person answer Cancel.
    virtual std::optional<QString> openFolder(const QString& title);
    // The save-file dialog offering `suggested` (a path); the chosen path, or nothing after
    // Cancel. `filter` names the kinds of file, as "PDF (*.pdf)".
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                            const QString& filter) = 0;

    static Dialogs& current();
    // Installs `dialogs` (not owned) and returns the one it replaces.
    static Dialogs* install(Dialogs* dialogs);
};
