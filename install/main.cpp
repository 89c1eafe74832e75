/*
 * Starts the installer: a QApplication with Bulgarian Qt texts and Qt dialogs installed as the
 * current dialogs, then, inside runMainGuarded, the launcher window is shown and the event loop
 * runs until its exit request.
 */
#include "core/platform/InstallFolder.h"
#include "core/platform/MainGuard.h"
#include "core/platform/QtBulgarian.h"
#include "gui/platform/QtDialogs.h"
#include "gui/platform/Shell.h"
#include "install/LauncherArt.h"
#include "install/LauncherWindow.h"

#include <QApplication>

using Installer::LauncherWindow;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installQtBulgarian(app);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    return runMainGuarded(
        [&] {
            QApplication::setApplicationName(QStringLiteral("Install"));
            QApplication::setWindowIcon(LauncherArt::icon());
            Shell desktop;
            LauncherWindow form1(installFolder(), dialogs, desktop);
            // Without this link the exit button would open the folder but leave the program
            // running.
            QObject::connect(&form1, &LauncherWindow::exitRequested, &app, &QCoreApplication::quit);
            form1.show();
            QApplication::exec();
            return 0;
        },
        0);
}
