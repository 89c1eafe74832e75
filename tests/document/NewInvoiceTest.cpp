// "Нова фактура" ends the event loop of the whole program, so it runs in a program of its own.
#include "core/platform/Dialogs.h"
#include "gui/document/DocumentPage.h"
#include "gui/platform/Shell.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(NewInvoice, StartsThisProgramAgainAndEndsTheRunWithoutStoringSettings) {
    TempFolder start;
    const QByteArray settings = "20%\r\nФАКТУРА / INVOICE\r\n";
    start.write("Emem.txt", settings);
    RecordingShell shell;
    ScriptedDialogs dialogs;
    dialogs.expectInput("18");  // a rate the closing menu would have written
    {
        Program program(start.path(), Dialogs::current(), Shell::current());
        program.menu()->show();
        program.documentPage()->show();
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(child<QToolButton>(*program.documentPage(), "SpeedButton3"),
                              Qt::LeftButton);
            shell.log << "clicked";
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // never reached
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(program.menu()->isVisible());  // ended, not closed
    }
    const QString self = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(QFileInfo(self).isAbsolute());
    EXPECT_EQ(shell.log, QStringList({"startProgram " + self, "clicked"}));
    EXPECT_EQ(start.read("Emem.txt"), settings);
}

}  // namespace
