#include "install/LauncherArt.h"
#include "install/LauncherWindow.h"
#include "platform/InstallFolder.h"
#include "platform/MainGuard.h"
#include "platform/QtBulgarian.h"
#include "platform/QtDialogs.h"
#include "platform/Shell.h"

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
            QObject::connect(&form1, &LauncherWindow::exitRequested, &app, &QCoreApplication::quit);
            form1.show();
            QApplication::exec();
            return 0;
        },
        0);
}
