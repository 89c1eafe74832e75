#include "app/MainMenu.h"
#include "app/Program.h"
#include "app/TilePictures.h"
#include "platform/MainGuard.h"
#include "platform/QtDialogs.h"
#include "platform/StartCheck.h"
#include "platform/StartFolder.h"
#include "registers/SeedRegisters.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList options = QApplication::arguments();
    QtDialogs dialogs;
    StartCheck check;
    const bool checking = options.contains(QStringLiteral("--check-start"));
    Dialogs::install(checking ? static_cast<Dialogs*>(&check) : &dialogs);
    return runMainGuarded(
        [&] {
            QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
            QApplication::setWindowIcon(TilePictures::programIcon());
            Program program(
                options.contains(QStringLiteral("--user-folder"))
                    ? enterUserDataFolder(seedFolder(QApplication::applicationDirPath()))
                    : QDir::currentPath());
            program.Main()->show();
            if (checking)
                check.quitWhenShown(program.Main());
            return QApplication::exec();
        },
        checking ? 1 : 0);
}
