#pragma once

#include "core/platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Dialogs that answer by themselves, for the test programs and benchmarks where nobody sits at
// the screen (a test that checks its dialogs one by one uses ScriptedDialogs). An input box takes
// the next of `answers`, then `everyAnswer` when set, then keeps its preset when `keepPreset`,
// and is cancelled otherwise; a question is answered `yes`; the print and file dialogs are
// cancelled. Messages, errors and questions are recorded. With `refuse` set, a message, an error,
// a picture or file dialog, or an input box left without an answer goes to it instead (a child
// program that must not meet one ends there). Installs itself while alive.
class AnsweringDialogs : public Dialogs {
public:
    AnsweringDialogs();
    ~AnsweringDialogs() override;
    AnsweringDialogs(const AnsweringDialogs&) = delete;
    AnsweringDialogs& operator=(const AnsweringDialogs&) = delete;

    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    void error(const QString& text) override;
    bool print(QPrinter& printer) override;
    std::optional<QString> openPicture(const QString& title) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;

    QStringList answers;  // taken first to last by the input boxes
    std::optional<QString> everyAnswer;
    bool keepPreset = false;
    bool yes = false;
    // What is done with a dialog the program must not show: its kind and its text.
    std::function<void(const QString& kind, const QString& text)> refuse;

    QStringList messages;
    QStringList errors;
    QStringList questions;
    int inputs = 0;

private:
    void refused(const QString& kind, const QString& text);

    Dialogs* previous_;
};
