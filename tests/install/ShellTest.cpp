#include "gui/platform/Shell.h"
#include "support/Printers.h"
#include "support/ScopedCurrentFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

#ifndef Q_OS_WIN
// The desktop's shell itself, not a fake: a program named by a relative path is found in the
// current folder, and its arguments arrive as given, never read by a command interpreter.
TEST(DesktopShell, StartsAProgramFromTheCurrentFolderWithItsArgumentsIntact) {
    TempFolder temp;
    temp.write("record",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > arguments.tmp\nmv arguments.tmp arguments\n");
    QFile::setPermissions(temp.file("record"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList arguments{"two words", "x; touch injected", "$HOME", "'quoted'"};
    {
        const ScopedCurrentFolder inTemp(temp.path());
        ASSERT_TRUE(inTemp.entered());
        Shell().startProgram("record", arguments);
    }

    QDeadlineTimer deadline(10000);
    while (!QFile::exists(temp.file("arguments")) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(temp.file("arguments")));
    EXPECT_EQ(QString::fromUtf8(temp.read("arguments")), arguments.join('\n') + '\n');
    EXPECT_FALSE(QFile::exists(temp.file("injected")));
}
#endif

}  // namespace
