// The settings file under a process killed while writing it: afterwards it is the old file or
// the new one, whole, and every write that had finished is there.

#include "KillHarness.h"
#include "KillWork.h"

#include "core/invoice/DocumentSettings.h"
#include "core/platform/LineFile.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTemporaryDir>
#include <random>

TEST(SettingsKill, AKilledWriteLeavesTheOldOrTheNewFileWhole) {
    const QTemporaryDir folder(KillHarness::scratchTemplate());
    const QString path = DocumentSettings::filePath(folder.path());
    const auto content = [](std::int64_t k) { return KillWork::settingsOfWrite(k).lines(); };
    KillWork::settingsOfWrite(0).save(folder.path());
    std::int64_t written = 0;  // the last write known to be in the file

    std::mt19937 random(2007);
    std::chrono::microseconds span{};
    QSet<std::int64_t> writesPerChild;
    int killedInsideAWrite = 0;
    constexpr int kKills = 200;
    constexpr int kInside = kKills / 4;
    // On a loaded machine fewer kills fall inside a write: the test then kills on, up to five
    // times as often, until enough of them have.
    int kill = 0;
    for (; kill <= kKills || (killedInsideAWrite < kInside && kill <= 5 * kKills); ++kill) {
        const std::int64_t before = written;
        const auto delay =
            kill == 0 ? std::chrono::microseconds(KillHarness::kTimingRun)
                      : std::chrono::microseconds(
                            std::uniform_int_distribution<std::int64_t>(0, span.count())(random));
        const KillHarness::Outcome outcome = KillHarness::runAndKill(
            {QStringLiteral("settings"), folder.path(), QString::number(written)}, delay);
        ASSERT_TRUE(outcome.killed)
            << "kill " << kill << ": the child ended by itself, code " << outcome.exitCode;
        // The first child only times the writes, for the span of the others' kills.
        if (kill == 0)
            span = KillHarness::killSpan(outcome, 2);

        // 2k-1: write k had begun; 2k: it had finished.
        const std::int64_t last = outcome.lastReport.value_or(2 * written);
        const std::int64_t done = last / 2;
        const bool inside = last % 2 == 1;
        const std::optional<QStringList> now = LineFile::read(path);
        ASSERT_TRUE(now) << "kill " << kill << ": the settings file is gone";
        if (*now == content(done)) {
            written = done;
        } else {
            ASSERT_TRUE(inside && *now == content(done + 1))
                << "kill " << kill << ": the file is neither write " << done << " nor write "
                << done + 1 << " whole: " << ::testing::PrintToString(*now);
            written = done + 1;
        }
        // The program reads what is there.
        ASSERT_EQ(DocumentSettings::load(folder.path(), QDate(2026, 1, 1)).lines(),
                  content(written));
        if (kill > 0) {
            writesPerChild << done - before;
            killedInsideAWrite += inside ? 1 : 0;
        }
    }
    // The kills fell at several places of the writing loop, many of them inside a write.
    EXPECT_GE(writesPerChild.size(), 3);
    EXPECT_GE(killedInsideAWrite, kInside);
    std::printf("%d kills over %lld us, %d inside a write, %lld writes in all\n", kill - 1,
                static_cast<long long>(span.count()), killedInsideAWrite,
                static_cast<long long>(written));
}
