#include "registers/StartFolder.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QSet>

namespace {

// Two processes issue numbers from one own firm's counter at the same time: every number is
// issued once, none is skipped, and the counter ends at the last one.
TEST(TwoDesks, NumbersIssuedAtOnceAreDistinctWithoutGaps) {
    constexpr int kEach = 100;
    StartFolder folder;
    QProcess desks[2];
    for (QProcess& desk : desks) {
        desk.setProcessChannelMode(QProcess::SeparateChannels);
        desk.start(QStringLiteral(QM_NUMBER_DESK), {folder.path(), QString::number(kEach)});
    }
    QSet<int> issued;
    for (QProcess& desk : desks) {
        ASSERT_TRUE(desk.waitForFinished(300000));
        const QString errors = QString::fromUtf8(desk.readAllStandardError());
        ASSERT_EQ(desk.exitCode(), 0) << errors.toStdString();
        const QStringList lines =
            QString::fromLatin1(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), kEach);
        for (const QString& line : lines) {
            EXPECT_EQ(line.size(), 10) << line.toStdString();
            EXPECT_FALSE(issued.contains(line.toInt())) << "issued twice: " << line.toStdString();
            issued.insert(line.toInt());
        }
        std::printf("%s", errors.toUtf8().constData());
    }
    ASSERT_EQ(issued.size(), 2 * kEach);
    for (int n = 1; n <= 2 * kEach; ++n)
        EXPECT_TRUE(issued.contains(n)) << "number " << n << " was never issued";
    EXPECT_EQ(folder.rows("Firm.db", "SELECT \"Фактура №\" FROM Firm"),
              QStringList{QString::number(2 * kEach).rightJustified(10, '0')});
}

}  // namespace
