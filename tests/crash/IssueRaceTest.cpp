// Two programs issuing documents on one start folder at the same time, a hundred each: every
// number is issued once, none is skipped, and every one is in the record. They must have met
// (one refused a number the other took first), and met no other refusal.

#include "RecordCheck.h"

#include "core/registers/SeedRegisters.h"
#include "support/Printers.h"
#include "support/StartTogether.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <cstdio>

TEST(IssueRace, TwoProgramsIssueDistinctNumbersWithoutGaps) {
    TempFolder start;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    QDir(start.path()).mkdir("pictures");
    TempFolder gate;
    const QString go = gate.file("go");
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        p->start(QM_ISSUE_RACE_CHILD, {start.path(), "100", go});
    ASSERT_EQ(startTogether({&first, &second}, go), "");
    QStringList numbers;
    int refused = 0;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QByteArray said = p->readAllStandardError();
        EXPECT_EQ(p->exitCode(), 0) << said.toStdString();
        std::printf("child: %s", said.constData());
        ASSERT_GE(refusalsSaid(said), 0) << said.toStdString();
        refused += refusalsSaid(said);
        const QStringList issued =
            QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(issued.size(), 100);
        numbers << issued;
    }
    EXPECT_GT(refused, 0) << "the two programs never met";
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 200);
    const RecordCheck c = RecordCheck::of(start.path());
    EXPECT_EQ(c.integrity, QStringList({"documents.db ok", "Firm.db ok", "stock.db ok"}));
    EXPECT_EQ(c.numbers.size(), 200);
    EXPECT_TRUE(c.agrees()) << "counter " << c.counter;
    EXPECT_TRUE(c.missingPictures.isEmpty());
}
