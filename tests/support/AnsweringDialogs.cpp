/*
 * Implements the dialogs that answer by themselves. The constructor installs the object, and the
 * destructor puts back whatever was installed before it.
 */
#include "support/AnsweringDialogs.h"

// previous_ holds what install returns, and the destructor hands it back, so nested instances
// unwind correctly when they are destroyed in reverse order.
AnsweringDialogs::AnsweringDialogs() : previous_(Dialogs::install(this)) {}

AnsweringDialogs::~AnsweringDialogs() {
    Dialogs::install(previous_);
}

void AnsweringDialogs::refused(const QString& kind, const QString& text) {
    if (refuse)
        refuse(kind, text);
}

void AnsweringDialogs::message(const QString& text) {
    messages << text;
    refused(QStringLiteral("message"), text);
}

// A question is only recorded; it never goes to refuse.
bool AnsweringDialogs::question(const QString& text) {
    questions << text;
    return yes;
}

std::optional<QString> AnsweringDialogs::input(const QString&, const QString& prompt,
                                               const QString& preset) {
    // Counted on every call, whether the box was answered or not.
    ++inputs;
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (everyAnswer)
        return everyAnswer;
    // refuse is told even when the preset is then kept, so keepPreset does not hide an unanswered
    // box.
    refused(QStringLiteral("input box"), prompt);
    if (keepPreset)
        return preset;
    return std::nullopt;
}

void AnsweringDialogs::error(const QString& text) {
    errors << text;
    refused(QStringLiteral("error"), text);
}

// The print dialog is cancelled quietly, without refuse.
bool AnsweringDialogs::print(QPrinter&) {
    return false;
}

std::optional<QString> AnsweringDialogs::openPicture(const QString& title) {
    refused(QStringLiteral("picture dialog"), title);
    return std::nullopt;
}

std::optional<QString> AnsweringDialogs::openFile(const QString& title, const QString&) {
    refused(QStringLiteral("open dialog"), title);
    return std::nullopt;
}

std::optional<QString> AnsweringDialogs::saveFile(const QString& title, const QString&,
                                                  const QString&) {
    refused(QStringLiteral("save dialog"), title);
    return std::nullopt;
}
