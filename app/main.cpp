#include "app/GuideKey.h"
#include "app/MainMenu.h"
#include "app/Program.h"
#include "app/TilePictures.h"
#include "exports/BackupRestore.h"
#include "platform/MainGuard.h"
#include "platform/QtBulgarian.h"
#include "platform/QtDialogs.h"
#include "platform/Shell.h"
#include "platform/StartCheck.h"
#include "platform/StartFolder.h"
#include "registers/SeedRegisters.h"
#include "registers/ServerConnection.h"
#include "registers/ServerSchema.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installQtBulgarian(app);
    GuideKey guideKey(GuideKey::guideFile(QApplication::applicationDirPath()));
    app.installEventFilter(&guideKey);
    const QStringList options = QApplication::arguments();
    QtDialogs dialogs;
    StartCheck check;
    const bool checking = options.contains(QStringLiteral("--check-start"));
    Dialogs& asking = checking ? static_cast<Dialogs&>(check) : dialogs;
    // The error guards reach the dialogs installed; the screens get them from the program.
    Dialogs::install(&asking);
    Shell desktop;
    return runMainGuarded(
        [&] {
            QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
            QApplication::setWindowIcon(TilePictures::programIcon());
            const QString seeds = seedFolder(QApplication::applicationDirPath());
            const QString start = options.contains(QStringLiteral("--user-folder"))
                                      ? enterUserDataFolder(seeds)
                                      : QDir::currentPath();
            // A desk whose registers live on a server signs in first, and the first desk on an
            // empty server database makes the registers there.
            if (const std::optional<ServerSetting> server = ServerSetting::forStartFolder(start)) {
                ServerConnection::signIn(*server, asking);
                ServerSchema::seedServer(*server, seeds);
            }
            // A restore that a crash cut short is completed before anything reads the files.
            finishInterruptedRestore(BackupFolders{start, pictureFolder(userDataFolder())});
            Program program(start, asking, desktop);
            program.menu()->show();
            if (checking)
                check.quitWhenShown(program.menu());
            return QApplication::exec();
        },
        checking ? 1 : 0);
}
