// The server crashed under a desk that is issuing documents: the postmaster and all its
// processes killed at a random moment, 50 times, and started again on what was left. The desk
// goes on by itself once the server is back. Afterwards the firm's counter is the last number in
// the record, the record holds 1..N without a gap or a double, every document with its text, and
// every number the desk was told it issued.

#include "RecordCheck.h"

#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kRounds = 50;
// From the desk's first issue after a restart: a few of its documents, so that the kills fall
// while it composes, while its issuing transaction is open, and between the two.
constexpr int kMaxDelayMs = 400;
constexpr int kWaitMs = 90000;

// The child's log, read as it grows.
class ChildLog {
public:
    explicit ChildLog(const QString& path) : path_(path) {}

    // The complete lines written so far.
    QStringList lines() const {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        text.truncate(text.lastIndexOf(u'\n') + 1);
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits until a line from `from` on starts with `prefix`, or the child ends; its index, or -1.
    qsizetype waitFor(const QString& prefix, qsizetype from, QProcess& child) const {
        QElapsedTimer timer;
        timer.start();
        for (bool running = true; running && timer.elapsed() < kWaitMs;) {
            // Without an event loop only a wait tells that the child has ended.
            running = child.state() == QProcess::Running && !child.waitForFinished(5);
            const QStringList l = lines();
            for (qsizetype i = from; i < l.size(); ++i)
                if (l[i].startsWith(prefix))
                    return i;
        }
        return -1;
    }

private:
    QString path_;
};

// The end of the log, for a failure's message.
std::string tail(const ChildLog& log) {
    const QStringList lines = log.lines();
    return lines.mid(std::max<qsizetype>(0, lines.size() - 20)).join(u'\n').toStdString();
}

QList<qint64> numbersAfter(const QStringList& lines, const QString& word) {
    QList<qint64> numbers;
    for (const QString& line : lines)
        if (line.startsWith(word + u' '))
            numbers << line.mid(word.size() + 1).toLongLong();
    return numbers;
}

TEST(ServerKill, CounterAndRecordAgreeAfterEveryCrash) {
    StartFolder start(StartFolder::Engine::Server);
    ASSERT_TRUE(QDir(start.path()).mkdir("pictures"));
    const QString logPath = QDir(start.path()).filePath("issue.log");
    ChildLog log(logPath);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QM_SERVER_KILL_CHILD, {start.path(), logPath});
    ASSERT_TRUE(child.waitForStarted());

    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMs(0, kMaxDelayMs);
    QStringList firstFailures;  // what each kill met first
    qint64 killMs = 0, downMs = 0;
    qsizetype issuing = 0;
    for (int round = 0; round < kRounds; ++round) {
        issuing = log.waitFor("issued ", issuing, child);
        ASSERT_GE(issuing, 0) << "round " << round << ": the desk issues nothing; its log ends:\n"
                              << tail(log);
        QThread::msleep(delayMs(random));
        const qsizetype killedAt = log.lines().size();
        QElapsedTimer down;
        down.start();
        killTestServer();
        killMs += down.elapsed();
        restartTestServer();
        downMs += down.elapsed();
        const qsizetype failed = log.waitFor("failed", killedAt, child);
        ASSERT_GE(failed, 0) << "round " << round << ": no failure after the crash, the desk "
                             << (child.state() == QProcess::Running ? "runs on" : "has ended")
                             << "; its log ends:\n"
                             << tail(log);
        firstFailures << log.lines()[failed];
        issuing = failed;
    }
    ASSERT_GE(log.waitFor("issued ", issuing, child), 0) << "nothing issued after the last restart";
    QFile stop(logPath + ".stop");
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    const QStringList lines = log.lines();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << tail(log);
    // The kills fell in the composition, in the issue before its transaction held the firm's
    // row, and in the open transaction.
    const qsizetype compose = firstFailures.count("failed compose");
    const qsizetype beforeRow = firstFailures.count("failed commit");
    const qsizetype inside = firstFailures.count("failed commit inside");

    const RecordCheck c = RecordCheck::of(start.path());
    EXPECT_TRUE(c.agrees()) << "counter " << c.counter << ", " << c.numbers.size()
                            << " recorded, the last "
                            << (c.numbers.isEmpty() ? 0 : c.numbers.last());
    EXPECT_TRUE(c.withoutText.isEmpty()) << c.withoutText.size() << " documents without their text";
    EXPECT_TRUE(c.missingPictures.isEmpty()) << c.missingPictures.join(' ').toStdString();
    const QList<qint64> issued = numbersAfter(lines, "issued");
    const QSet<qint64> issuedSet(issued.begin(), issued.end());
    const QSet<qint64> recorded(c.numbers.begin(), c.numbers.end());
    EXPECT_EQ(issuedSet.size(), issued.size()) << "a number issued twice";
    EXPECT_TRUE(recorded.contains(issuedSet))
        << (issuedSet - recorded).size() << " issued numbers are not in the record";
    // Committed on the server while the crash took the answer: recorded, never told issued.
    const qsizetype unanswered = (recorded - issuedSet).size();
    EXPECT_LE(unanswered, inside);
    EXPECT_GT(inside, 0) << "no kill fell inside the issuing transaction";
    std::printf(
        "%d kills: %lld in the composition, %lld in the issue before the row was held, "
        "%lld inside the issuing transaction (%lld of them committed without the "
        "answer); %lld documents recorded, %lld attempts failed; a kill took %lld ms, a kill and "
        "restart %lld ms on average\n",
        kRounds, static_cast<long long>(compose), static_cast<long long>(beforeRow),
        static_cast<long long>(inside), static_cast<long long>(unanswered),
        static_cast<long long>(c.numbers.size()),
        static_cast<long long>(std::count_if(
            lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("failed"); })),
        static_cast<long long>(killMs / kRounds), static_cast<long long>(downMs / kRounds));
}

}  // namespace
