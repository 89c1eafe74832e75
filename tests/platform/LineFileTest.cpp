#include "core/platform/AppError.h"
#include "core/platform/BoundedRead.h"
#include "core/platform/LineFile.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

TEST(LineFile, EveryLineEndEndsALine) {
    EXPECT_EQ(LineFile::decode("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(LineFile::decode("a\n\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(LineFile::decode("\r\r\n"), QStringList({"", ""}));
    EXPECT_EQ(LineFile::decode(""), QStringList());
    EXPECT_EQ(LineFile::decode("  spaced  \r\n"), QStringList({"  spaced  "}));
}

TEST(LineFile, Windows1251BothWays) {
    const QStringList lines = {"Фактура №", "лв €", ""};
    const QByteArray bytes = LineFile::encode(lines);
    EXPECT_EQ(bytes, QByteArray("\xD4\xE0\xEA\xF2\xF3\xF0\xE0 \xB9\r\n\xEB\xE2 \x88\r\n\r\n"));
    EXPECT_EQ(LineFile::decode(bytes), lines);
}

TEST(LineFile, MissingFileIsNothingAndUnreadableIsAnError) {
    TempFolder folder;
    EXPECT_FALSE(LineFile::read(folder.file("none.txt")));
    // A folder in place of the file cannot be read as lines.
    EXPECT_THROW(LineFile::read(folder.path()), AppError);
}

// A settings file is a few lines: a huge one, or a device that never ends, is refused after
// reading no more than the limit, and the message names the file.
TEST(LineFile, AFileLargerThanASettingsFileIsRefusedNamingIt) {
    TempFolder folder;
    folder.write("at-limit.txt", QByteArray(kSmallFileLimit, 'a'));
    folder.write("past-limit.txt", QByteArray(kSmallFileLimit + 1, 'a'));
    ASSERT_TRUE(QFile::link("/dev/zero", folder.file("endless.txt")));
    const auto lines = LineFile::read(folder.file("at-limit.txt"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 1);
    for (const char* name : {"past-limit.txt", "endless.txt"}) {
        try {
            LineFile::read(folder.file(name));
            ADD_FAILURE() << "read whole: " << name;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(folder.file(name))) << e.message().toStdString();
        }
    }
}

}  // namespace
