// Printing under a process killed at any moment: composing, drawing and capturing the page,
// issuing the number, storing the pictures and the record, selling the goods. After every kill
// the three files pass SQLite's integrity check, the record and the counter agree (every number
// from the first to the counter recorded once, none lost or doubled), the stock is what it was
// less one for every recorded invoice, every recorded document has its pictures, and every print
// that had finished is there.

#include "KillHarness.h"
#include "RecordCheck.h"

#include "core/registers/SeedRegisters.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

constexpr int kKills = 200;

TEST(PrintKill, RecordAndCounterAlwaysAgree) {
    // On the disk, not in memory: the syncs of the pictures and of the commit keep the issuing
    // transaction open long enough for kills to fall inside it.
    QTemporaryDir start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    QDir(start.path()).mkdir("pictures");
    // The goods every print sells one of.
    constexpr qint64 kStock = 1000000;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "goods");
        db.setDatabaseName(QDir(start.path()).filePath("DB/stock.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery insert(db);
        ASSERT_TRUE(insert.exec(QString("INSERT INTO stock VALUES ('1', 'Болт', 'бр.', '%1', "
                                        "'2.50')")
                                    .arg(kStock)));
    }
    QSqlDatabase::removeDatabase("goods");
    std::mt19937 random(2026);
    std::chrono::microseconds span{};
    std::chrono::microseconds firstReport{};
    std::int64_t done = 0;
    QSet<std::int64_t> printsPerChild;
    int inside = 0;
    int hot = 0;  // kills inside the issuing transaction
    QDateTime lastLeftover;
    // Under load a kill seldom falls inside the short issuing transaction: the kills go on (up to
    // five times as many) until one has.
    int kills = 0;
    for (int kill = 0; kill <= kKills || (hot == 0 && kill <= 5 * kKills); ++kill) {
        kills = kill;
        // The first child prints for a while; its first prints set the span of the others'
        // kills: three prints, so that kills fall anywhere before, inside and after a commit.
        // Every other kill aims at the few milliseconds of the first print's commit, which ends
        // just before its report.
        const auto delay =
            kill == 0       ? std::chrono::microseconds(std::chrono::seconds(4))
            : kill % 2 == 0 ? std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
                                  firstReport.count() - 80000, firstReport.count() + 10000)(random))
                            : std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
                                  0, span.count())(random));
        const KillHarness::Outcome outcome =
            KillHarness::runAndKill({"print", start.path(), QString::number(done)}, delay);
        ASSERT_TRUE(outcome.killed)
            << "kill " << kill << ": the child ended by itself, code " << outcome.exitCode;
        if (kill == 0) {
            ASSERT_GE(outcome.reportTimes.size(), 1u) << "no print finished in the timing run";
            span = outcome.reportTimes[std::min<std::size_t>(2, outcome.reportTimes.size() - 1)];
            firstReport = std::max(outcome.reportTimes[0], std::chrono::microseconds(80000));
        }
        // Inside the issuing transaction: its journal is there (the record being written), or
        // the next number's pictures are stored while the record does not hold it yet.
        const QFileInfo journal(QDir(start.path()).filePath("DB/documents.db-journal"));
        const bool journalLeft = journal.exists() && journal.size() > 0;
        const RecordCheck c = RecordCheck::of(start.path());
        const QFileInfo next(
            QDir(start.path())
                .filePath(
                    QString("pictures/EInvFirm1_%1_.bmp").arg(c.counter + 1, 10, 10, QChar('0'))));
        // A picture left by an earlier kill counts once.
        const bool newPicture = next.exists() && next.lastModified() != lastLeftover;
        if (next.exists())
            lastLeftover = next.lastModified();
        if (kill > 0 && (journalLeft || newPicture))
            ++hot;
        ASSERT_EQ(c.integrity, QStringList({"documents.db ok", "Firm.db ok", "stock.db ok"}))
            << "kill " << kill;
        ASSERT_TRUE(c.agrees()) << "kill " << kill << ": counter " << c.counter << ", "
                                << c.numbers.size() << " recorded";
        ASSERT_EQ(c.stock, QString::number(kStock - c.numbers.size()))
            << "kill " << kill << ": " << c.numbers.size() << " invoices recorded";
        ASSERT_TRUE(c.missingPictures.isEmpty())
            << "kill " << kill << ": " << c.missingPictures.join(' ').toStdString();
        const std::int64_t finished = outcome.lastReport.value_or(done);
        const std::int64_t now = c.counter;
        ASSERT_TRUE(now == finished || now == finished + 1)
            << "kill " << kill << ": " << finished << " prints had finished, " << now
            << " are recorded";
        if (kill > 0) {
            printsPerChild << finished - done;
            inside += now == finished + 1 ? 1 : 0;
        }
        done = now;
    }
    // The kills fell at several places: before the first print, after one or more, and between
    // a commit and its report.
    EXPECT_GE(printsPerChild.size(), 2);
    EXPECT_GT(hot, 0) << "no kill fell inside the issuing transaction";
    std::printf(
        "%d kills over %lld us, %d inside the issuing transaction, %d after a commit "
        "before its report, %lld printed\n",
        kills, static_cast<long long>(span.count()), hot, inside, static_cast<long long>(done));
}

}  // namespace
