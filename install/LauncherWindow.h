#pragma once

#include <QString>
#include <QWidget>

class ClickLabel;
class Dialogs;
class Shell;
class QLabel;

namespace Installer {

class AgreementDialog;

// The launcher: a borderless picture window with four picture buttons (install, the maker's
// web site, the maker's products, exit). It creates the agreement screen Form2 and keeps it.
class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    // `installFolder` is the folder "Изход" opens and Form2 fills; `mediumFolder` is handed to
    // Form2 (empty: the launcher's own folder). Both ask through `dialogs` and reach the
    // desktop through `shell`.
    LauncherWindow(const QString& installFolder, Dialogs& dialogs, Shell& shell,
                   const QString& mediumFolder = QString());

    AgreementDialog* agreement() const { return agreement_; }

signals:
    // "Изход" asks for the end of the run; the program's entry ends the event loop on it.
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void press(QLabel* image);

    // The pictures a click on their caption presses too; each keeps its design name as its
    // object name.
    ClickLabel* sitePicture_;
    ClickLabel* productsPicture_;
    ClickLabel* exitPicture_;
    QLabel* pressedLook_;  // hidden; the source of the pressed look

    void pictureMouseDown(QLabel* image, Qt::MouseButton button);
    void showAgreement();
    void installCaptionClicked();
    void openSite();
    void siteCaptionClicked();
    void openProducts();
    void productsCaptionClicked();
    void exitToFolder();
    void exitCaptionClicked();

    QString installFolder_;
    Shell& shell_;
    AgreementDialog* agreement_;
    bool shownBefore_ = false;
};

}  // namespace Installer
