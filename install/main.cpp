#include "install/LauncherArt.h"
#include "install/TForm1.h"
#include "platform/AppError.h"
#include "platform/InstallFolder.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    try {
        QApplication::setApplicationName(QStringLiteral("Install"));
        QApplication::setWindowIcon(LauncherArt::icon());
        TForm1 form1(installFolder());
        QObject::connect(&form1, &TForm1::exitRequested, &app, &QCoreApplication::quit);
        form1.show();
        QApplication::exec();
    } catch (const AppError& e) {
        dialogs.error(e.message());
    } catch (const std::exception& e) {
        dialogs.error(QString::fromUtf8(e.what()));
    } catch (...) {
        dialogs.error(QString());
    }
    return 0;
}
