#include "install/LauncherArt.h"
#include "install/TForm1.h"
#include "platform/InstallFolder.h"
#include "platform/MainGuard.h"
#include "platform/QtDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    return runMainGuarded([&] {
        QApplication::setApplicationName(QStringLiteral("Install"));
        QApplication::setWindowIcon(LauncherArt::icon());
        TForm1 form1(installFolder());
        QObject::connect(&form1, &TForm1::exitRequested, &app, &QCoreApplication::quit);
        form1.show();
        QApplication::exec();
        return 0;
    }, 0);
}
