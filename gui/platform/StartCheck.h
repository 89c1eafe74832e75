#pragma once

#include "core/platform/Dialogs.h"

#include <QStringList>

class QWidget;

// A run that only proves the program comes up: every question is answered with its offered
// text, as after OK, and any message or error is written to the error output and fails the
// run. It serves scripts and the package test, which have nobody at the screen.
class StartCheck : public Dialogs {
public:
    void message(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool print(QPrinter& printer) override;
    std::optional<QString> openPicture(const QString& title) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;

    // Ends the event loop once `window` is on the screen, printing its title to the standard
    // output: status 0 when no message came, 1 otherwise, and 1 when it is not shown in time.
    void quitWhenShown(QWidget* window);

    const QStringList& failures() const { return failures_; }

private:
    void fail(const QString& text);

    QStringList failures_;
};
