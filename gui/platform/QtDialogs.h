/*
 * Answers the program's dialog requests with Qt's own modal boxes and pickers, each opened over
 * the active window; every call blocks until the person closes it, and a cancelled input, form or
 * file choice comes back as an empty optional.
 */
#pragma once

#include "core/platform/Dialogs.h"

// The desktop's own modal dialogs.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    std::optional<QString> password(const QString& title, const QString& prompt) override;
    void error(const QString& text) override;
    bool print(QPrinter& printer) override;
    // Shows the proposed amount, date and way for editing and returns them as entered, or nothing
    // on cancel.
    std::optional<PaymentForm> payment(const PaymentForm& proposed) override;
    std::optional<QString> openPicture(const QString& title) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> openFolder(const QString& title) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;
};
