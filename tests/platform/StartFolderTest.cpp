#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"
#include "core/platform/StartFolder.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>

namespace {

TEST(StartFolder, UserDataFolderIsTheChosenStartOtherwiseTheXdgFolder) {
    const QString fallback = QDir::homePath() + "/.local/share/Quillmar2007";
    const QString here = QDir::currentPath();
    const struct {
        const char* start;     // nullptr: unset
        const char* dataHome;  // nullptr: unset
        QString folder;
    } cases[] = {
        {"/srv/books", "/srv/data", "/srv/books"},
        {"/srv/books/", nullptr, "/srv/books"},
        {"books", "/srv/data", here + "/books"},  // made absolute
        {"./a/../books", nullptr, here + "/books"},
        {nullptr, "/srv/data", "/srv/data/Quillmar2007"},
        {"", "/srv/data", "/srv/data/Quillmar2007"},  // empty counts as unset
        {nullptr, "relative/data", fallback},         // a relative data home is ignored
        {nullptr, nullptr, fallback},
    };
    ScopedEnv start("QUILLMAR_START", nullptr);
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    for (const auto& c : cases) {
        start.set(c.start);
        dataHome.set(c.dataHome);
        EXPECT_EQ(userDataFolder(), c.folder)
            << (c.start ? c.start : "(unset)") << " " << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST(StartFolder, PictureFolderIsMadeWhenMissing) {
    TempFolder data;
    const QString folder = pictureFolder(data.file("new/deeper"));
    EXPECT_EQ(folder, data.file("new/deeper/DB"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(pictureFolder(data.file("new/deeper")), folder);  // an existing one is fine

    data.write("file", "not a folder");
    EXPECT_THROW(pictureFolder(data.file("file")), AppError);
}

// The folders the program makes and the files it writes hold a firm's business: its user's alone,
// whatever the umask. A file exported to a place of the user's choice follows the umask, and a
// file there that exists keeps its modes.
TEST(StartFolder, WhatTheProgramKeepsIsItsUsersAloneAndExportsFollowTheUmask) {
    const mode_t umaskBefore = ::umask(022);
    TempFolder data;
    QDir(data.path()).mkdir("shared");
    QFile::setPermissions(data.file("shared"), QFileDevice::Permissions::fromInt(0x7755));
    pictureFolder(data.file("new/deeper"));
    pictureFolder(data.file("shared"));
    replaceFile(data.file("Emem.txt"), "20\r\n");
    data.write("old.bmp", "BM");
    QFile::setPermissions(data.file("old.bmp"), QFileDevice::Permissions::fromInt(0x6644));
    replaceFile(data.file("old.bmp"), "BM again");
    replaceExportedFile(data.file("ledger.csv"), "a,b\r\n");
    data.write("mine.xml", "<x/>");
    QFile::setPermissions(data.file("mine.xml"), QFileDevice::Permissions::fromInt(0x6640));
    replaceExportedFile(data.file("mine.xml"), "<y/>");
    ::umask(umaskBefore);

    const struct {
        const char* path;
        int mode;
    } expected[] = {
        {"new", 0700},     {"new/deeper", 0700}, {"new/deeper/DB", 0700},
        {"shared", 0755},  {"shared/DB", 0700},  {"Emem.txt", 0600},
        {"old.bmp", 0600}, {"ledger.csv", 0644}, {"mine.xml", 0640},
    };
    for (const auto& e : expected)
        EXPECT_EQ(fileMode(data.file(e.path)), e.mode) << e.path;
}

TEST(StartFolder, SeedFolderIsTheInstalledShareOtherwiseTheBuildTree) {
    TempFolder root;
    QDir(root.path()).mkpath("usr/bin");
    QDir(root.path()).mkpath("app");
    // Neither there: the installed place, so that the message names it.
    EXPECT_EQ(seedFolder(root.file("usr/bin")), root.file("usr/share/quillmar2007"));

    QDir(root.path()).mkpath("medium/db");
    EXPECT_EQ(seedFolder(root.file("app")), root.file("medium/db"));

    QDir(root.path()).mkpath("usr/share/quillmar2007");
    EXPECT_EQ(seedFolder(root.file("usr/bin")), root.file("usr/share/quillmar2007"));
}

}  // namespace
