#include "core/exports/BackupRestore.h"
#include "core/platform/MainGuard.h"
#include "core/platform/QtBulgarian.h"
#include "core/platform/StartFolder.h"
#include "core/platform/StartFolderLock.h"
#include "core/registers/SeedRegisters.h"
#include "core/registers/ServerConnection.h"
#include "core/registers/ServerSchema.h"
#include "gui/platform/QtDialogs.h"
#include "gui/platform/Shell.h"
#include "gui/platform/StartCheck.h"
#include "gui/program/GuideKey.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/program/TilePictures.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installQtBulgarian(app);
    const QStringList options = QApplication::arguments();
    QtDialogs dialogs;
    StartCheck check;
    const bool checking = options.contains(QStringLiteral("--check-start"));
    Dialogs& asking = checking ? static_cast<Dialogs&>(check) : dialogs;
    // The error guards reach the dialogs installed; the screens get them from the program.
    Dialogs::install(&asking);
    Shell desktop;
    GuideKey guideKey(GuideKey::guideFile(QApplication::applicationDirPath()), asking, desktop);
    app.installEventFilter(&guideKey);
    return runMainGuarded(
        [&] {
            QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
            QApplication::setWindowIcon(TilePictures::programIcon());
            const QString seeds = seedFolder(QApplication::applicationDirPath());
            const QString start = options.contains(QStringLiteral("--user-folder"))
                                      ? enterUserDataFolder(seeds)
                                      : QDir::currentPath();
            // One program at a time works in a start folder; the run that a restore ends is
            // given a few seconds to let go of it.
            const StartFolderLock lock(start, 10000);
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
