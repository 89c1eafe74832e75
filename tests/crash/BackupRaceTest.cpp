// Backups taken while another program issues documents on the same start folder: each one,
// restored into a folder of its own, holds a record and a counter that agree (every number from
// the first to the counter recorded once), with every recorded document's picture.

#include "RecordCheck.h"

#include "core/exports/Backup.h"
#include "core/exports/BackupRestore.h"
#include "core/registers/SeedRegisters.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <cstdio>

TEST(BackupRace, ABackupTakenWhileDocumentsAreIssuedRestoresToAgreeingRecordAndCounter) {
    TempFolder start, archives;
    seedRegisters(start.path(), QM_MEDIUM_DB_DIR);
    QDir(start.path()).mkdir("pictures");
    const BackupFolders folders{start.path(), start.file("pictures")};
    // The issuing program alone: its go file is there before it starts.
    archives.write("go", QByteArray());
    QProcess issuing;
    issuing.start(QM_ISSUE_RACE_CHILD, {start.path(), "60", archives.file("go")});
    ASSERT_TRUE(issuing.waitForStarted());
    QStringList taken;
    while (issuing.state() != QProcess::NotRunning) {
        const QString archive = archives.file(QString("%1.zip").arg(taken.size()));
        makeBackup(folders, archive);
        // Only a backup finished while the other program still issued counts as taken meanwhile.
        if (issuing.state() != QProcess::NotRunning)
            taken << archive;
        issuing.waitForFinished(20);
    }
    ASSERT_EQ(issuing.exitCode(), 0) << issuing.readAllStandardError().toStdString();
    ASSERT_GE(taken.size(), 2) << "no backup was taken while documents were issued";
    QSet<qint64> counts;
    for (const QString& archive : taken) {
        SCOPED_TRACE(archive.toStdString());
        TempFolder restored;
        restoreBackup(archive, BackupFolders{restored.path(), restored.file("pictures")});
        const RecordCheck c = RecordCheck::of(restored.path());
        EXPECT_EQ(c.integrity, QStringList({"documents.db ok", "Firm.db ok", "stock.db ok"}));
        EXPECT_TRUE(c.agrees()) << "counter " << c.counter << ", " << c.numbers.size()
                                << " recorded";
        EXPECT_TRUE(c.missingPictures.isEmpty()) << c.missingPictures.join(' ').toStdString();
        EXPECT_TRUE(c.withoutText.isEmpty());
        counts << c.counter;
    }
    // The backups caught the issuing at different moments.
    EXPECT_GE(counts.size(), 2);
    std::printf("%lld backups while issuing, at %lld different counters\n",
                static_cast<long long>(taken.size()), static_cast<long long>(counts.size()));
}
