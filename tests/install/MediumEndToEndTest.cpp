// The distribution medium installed end to end, as a person does it: the medium assembled as
// the `distribution` target lays it out, its launcher's window and agreement clicked through
// into a fresh HOME, the medium's setup run by the launcher, and the installed program started
// as its menu entry starts it. A second install renews the program and keeps the registers.

#include "core/platform/Dialogs.h"
#include "core/platform/InstallFolder.h"
#include "gui/platform/Shell.h"
#include "install/AgreementDialog.h"
#include "install/ClickLabel.h"
#include "install/LauncherWindow.h"
#include "support/Child.h"
#include "support/Printers.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using Installer::AgreementDialog;
using Installer::LauncherWindow;

namespace {

const QStringList kRegisters = {"customer.db", "stock.db", "Details.db", "Firm.db", "currency.db"};

// Runs a program to its end; its exit code, or -1 when it did not end normally in time.
int runToEnd(const QString& program, const QStringList& arguments, const QString& folder,
             QString* output) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(180000))
        return -1;
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The medium as the `distribution` target lays it out, in a fresh folder.
QString assembleMedium(const TempFolder& into) {
    const QString medium = into.file("medium");
    QString said;
    const int status = runToEnd(
        QM_CMAKE_COMMAND,
        {"-DMEDIUM=" + medium, "-DINSTALLER=" QM_INSTALLER, "-DPROGRAM=" QM_PROGRAM,
         "-DTABLES=" QM_MEDIUM_DB_DIR, "-DSOURCE=" QM_MEDIUM_SOURCE_DIR, "-P", QM_ASSEMBLE_MEDIUM},
        into.path(), &said);
    EXPECT_EQ(status, 0) << said.toStdString();
    return medium;
}

// "Инсталация" on the launcher, then "Съгласен съм" on the agreement, with the desktop's own
// shell: the medium's setup program is started as on a real desktop.
void installFrom(const QString& medium) {
    LauncherWindow form(installFolder(), Dialogs::current(), Shell::current(), medium);
    form.show();
    QTest::mouseClick(child<ClickLabel>(&form, "Label1"), Qt::LeftButton);
    AgreementDialog* agreement = form.findChild<AgreementDialog*>("Form2");
    ASSERT_TRUE(agreement && agreement->isVisible());
    child<QToolButton>(agreement, "SpeedButton1")->click();
    EXPECT_FALSE(agreement->isVisible());
}

// The setup program runs on its own; its last step is the menu entry.
QString waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path) && clock.elapsed() < 60000)
        QTest::qWait(100);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString entryValue(const QString& entry, const QString& key) {
    for (const QString& line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

QStringList rows(const QString& file, const QString& sql) {
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "medium-check");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(sql, db);
            while (q.next())
                result << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("medium-check");
    return result;
}

TEST(MediumEndToEnd, InstallsStartsAndKeepsTheRegistersOnASecondInstall) {
    TempFolder work;
    const QString home = work.file("home");
    ASSERT_TRUE(QDir().mkpath(home));
    const ScopedEnv homeVariable("HOME", home.toLocal8Bit().constData());
    const ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    const ScopedEnv start("QUILLMAR_START", nullptr);
    const QString medium = assembleMedium(work);
    const QString folder = home + "/.local/share/Quillmar2007";
    ASSERT_EQ(installFolder(), folder);

    ScriptedDialogs dialogs;  // any message of the launcher fails the test
    installFrom(medium);
    const QString entry = waitForFile(home + "/.local/share/applications/quillmar2007.desktop");
    ASSERT_FALSE(entry.isEmpty()) << "the setup made no menu entry";
    const QString program = folder + "/Quillmar2007.bin";
    EXPECT_EQ(entryValue(entry, "Path"), folder);
    EXPECT_TRUE(entryValue(entry, "Exec").contains(program)) << entry.toStdString();
    ASSERT_TRUE(QFileInfo(program).isExecutable());

    // Started as its menu entry starts it: the program shows its menu and nothing else.
    QString said;
    EXPECT_EQ(runToEnd(program, {"--check-start"}, entryValue(entry, "Path"), &said), 0)
        << said.toStdString();
    EXPECT_TRUE(said.contains("Quillmar 2007 - Меню")) << said.toStdString();
    for (const QString& table : kRegisters) {
        QFile installed(folder + "/DB/" + table), seed(medium + "/Quillmar2007/DB/" + table);
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << table.toStdString();
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << table.toStdString();
        EXPECT_EQ(installed.readAll(), seed.readAll()) << table.toStdString();
    }

    // A customer entered and the program damaged; installing again renews the program and
    // keeps the customer.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "medium-change");
        db.setDatabaseName(folder + "/DB/customer.db");
        ASSERT_TRUE(db.open());
        EXPECT_TRUE(QSqlQuery(db).exec("INSERT INTO customer (\"Фирма\") VALUES ('Клиент ЕООД')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("medium-change");
    {
        QFile damaged(program);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a program");
    }
    QFile::remove(home + "/.local/share/applications/quillmar2007.desktop");
    installFrom(medium);
    EXPECT_FALSE(waitForFile(home + "/.local/share/applications/quillmar2007.desktop").isEmpty());
    EXPECT_EQ(rows(folder + "/DB/customer.db", "SELECT \"Фирма\" FROM customer"),
              QStringList{"Клиент ЕООД"});
    EXPECT_EQ(runToEnd(program, {"--check-start"}, folder, &said), 0) << said.toStdString();
}

}  // namespace
