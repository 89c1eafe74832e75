#pragma once

#include <QDialog>
#include <QString>

class Dialogs;
class Shell;

namespace Installer {

// The agreement screen: the end-user agreement, and the installation when the person agrees.
// Created hidden with the launcher and shown over it without blocking it; either button hides
// it again, so it can be used more than once in a run.
class AgreementDialog : public QDialog {
    Q_OBJECT
public:
    // `mediumFolder` holds "install.txt" and the setup program; when empty, the current folder
    // at the moment of agreeing.
    // Asks through `dialogs`; starts the setup program through `shell`.
    AgreementDialog(const QString& installFolder, const QString& mediumFolder, Dialogs& dialogs,
                    Shell& shell, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Съгласен съм": install from the medium, hide, start the medium's setup program.
    void agree();
    // "Не съм съгласен".
    void disagree();

    QString installFolder_;
    QString mediumFolder_;
    Dialogs& dialogs_;
    Shell& shell_;
    bool shownBefore_ = false;
};

}  // namespace Installer
