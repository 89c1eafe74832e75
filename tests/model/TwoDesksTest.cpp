#include "registers/StartFolder.h"

#include "support/Printers.h"
#include "support/StartTogether.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QSet>

namespace {

using Engine = StartFolder::Engine;

// Both desks on the start folder's own files, and both on one server.
class TwoDesks : public ::testing::TestWithParam<Engine> {};

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Server ? "Server" : "Files";
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoDesks, ::testing::Values(Engine::Files, Engine::Server),
                         engineName);

// Two processes issue numbers from one own firm's counter at the same time: every number is
// issued once, none is skipped, the counter ends at the last one and every document is recorded.
// The desks must have met (one refused a number the other took first) and met no other refusal.
TEST_P(TwoDesks, NumbersIssuedAtOnceAreDistinctWithoutGaps) {
    constexpr int kEach = 100;
    StartFolder folder(GetParam());
    TempFolder gate;
    const QString go = gate.file("go");
    QProcess desks[2];
    for (QProcess& desk : desks) {
        desk.setProcessChannelMode(QProcess::SeparateChannels);
        desk.start(QStringLiteral(QM_NUMBER_DESK), {folder.path(), QString::number(kEach), go});
    }
    ASSERT_EQ(startTogether({&desks[0], &desks[1]}, go), "");
    QSet<int> issued;
    int refused = 0;
    for (QProcess& desk : desks) {
        ASSERT_TRUE(desk.waitForFinished(300000));
        const QByteArray errorOutput = desk.readAllStandardError();
        const QString errors = QString::fromUtf8(errorOutput);
        ASSERT_EQ(desk.exitCode(), 0) << errors.toStdString();
        ASSERT_GE(refusalsSaid(errorOutput), 0) << errors.toStdString();
        refused += refusalsSaid(errorOutput);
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
    EXPECT_GT(refused, 0) << "the desks never met";
    ASSERT_EQ(issued.size(), 2 * kEach);
    for (int n = 1; n <= 2 * kEach; ++n)
        EXPECT_TRUE(issued.contains(n)) << "number " << n << " was never issued";
    EXPECT_EQ(folder.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\""),
              QStringList{QString::number(2 * kEach).rightJustified(10, '0')});
    EXPECT_EQ(folder.rows("documents.db", "SELECT count(DISTINCT number) FROM documents"),
              QStringList{QString::number(2 * kEach)});
}

// Two desks sell the last five of a good at the same moment, both having taken them from a stock
// of five: one invoice sells them, the other is refused with "not that much in stock", and the
// stock ends at nought, never below. Several rounds, so that the two issues really meet.
TEST_P(TwoDesks, TheLastItemsTakenAtOnceGoToOneDesk) {
    StartFolder folder(GetParam());
    folder.exec("stock.db", "DELETE FROM stock");
    folder.addGoods("Z9", "Последна стока", "бр.", "5", "1.00");
    TempFolder gates;
    for (int round = 0; round < 10; ++round) {
        folder.exec("stock.db", "UPDATE stock SET \"К-во\" = '5'");
        const QString go = gates.file(QStringLiteral("go-%1").arg(round));
        QProcess desks[2];
        for (QProcess& desk : desks)
            desk.start(QStringLiteral(QM_NUMBER_DESK), {folder.path(), "take", "5", go});
        ASSERT_EQ(startTogether({&desks[0], &desks[1]}, go), "");
        QStringList said;
        for (QProcess& desk : desks) {
            ASSERT_TRUE(desk.waitForFinished(60000));
            ASSERT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
            said << QString::fromLatin1(desk.readAllStandardOutput()).trimmed();
        }
        said.sort();
        EXPECT_EQ(said, (QStringList{"short", "taken"})) << "round " << round;
        EXPECT_EQ(folder.rows("stock.db", "SELECT \"К-во\" FROM stock"), QStringList{"0"})
            << "round " << round;
    }
}

}  // namespace
