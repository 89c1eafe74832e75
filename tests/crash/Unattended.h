#pragma once

#include "platform/Dialogs.h"

// The dialogs of a child program that prints on its own: the print dialog is cancelled (the
// page is stored, not printed), a question is answered Yes, and any other dialog is a fault that
// ends the child. Installs itself while alive.
class Unattended : public Dialogs {
public:
    Unattended();
    ~Unattended() override;

    void message(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    void error(const QString& text) override;
    bool print(QPrinter& printer) override;
    std::optional<QString> openPicture(const QString& title) override;
    bool question(const QString& text) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;

private:
    Dialogs* previous_;
};
