// The installer's two windows as a person sees them: the launcher, and the agreement over it,
// saved as PNG files in the folder given as the first argument.
#include "Camera.h"
#include "core/platform/Dialogs.h"
#include "gui/platform/Shell.h"
#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherWindow.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

using Installer::AgreementDialog;
using Installer::LauncherWindow;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Install"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: qm_install_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    Person person(camera);
    RecordingShell shell;  // starts nothing: no viewer, no browser, no second program
    QTemporaryDir installFolder, medium;
    LauncherWindow launcher(installFolder.path(), Dialogs::current(), shell, medium.path());
    launcher.show();
    camera.window(&launcher, QStringLiteral("22-launcher.png"));
    emit launcher.findChild<ClickLabel*>("Label1")->clicked();
    camera.window(launcher.agreement(), QStringLiteral("23-agreement.png"));
    camera.screen(QStringLiteral("24-agreement-over-launcher.png"));
    launcher.agreement()->findChild<QToolButton*>("SpeedButton2")->click();
    return camera.allSaved() && person.errors() == 0 ? 0 : 1;
}
