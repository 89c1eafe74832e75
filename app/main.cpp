#include "app/Program.h"
#include "app/TMain.h"
#include "app/TilePictures.h"
#include "platform/AppError.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    try {
        QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
        QApplication::setWindowIcon(TilePictures::programIcon());
        Program program(QDir::currentPath());
        program.Main()->show();
        return QApplication::exec();
    } catch (const AppError& e) {
        dialogs.error(e.message());
    } catch (const std::exception& e) {
        dialogs.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        dialogs.error(QString());
    }
    return 0;
}
