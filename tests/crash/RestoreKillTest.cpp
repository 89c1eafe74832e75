// A restore killed at any moment: unpacking and checking the archive, writing the journal,
// moving the old files aside, moving the new ones in. After every kill, once the next start
// has completed what the journal says, the start folder holds the old set or the new one, each
// file byte for byte, and when it holds the new one the old one is whole in the folder aside.

#include "KillHarness.h"

#include "core/exports/Backup.h"
#include "core/exports/BackupCheck.h"
#include "core/exports/BackupRestore.h"
#include "core/registers/SeedRegisters.h"
#include "support/FileBytes.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

constexpr int kKills = 100;

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file under `folder` but the Backups folder, with its bytes' SHA-256.
QMap<QString, QString> setOf(const QString& folder) {
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(folder).relativeFilePath(it.next());
        if (!name.startsWith("Backups/"))
            files.insert(name,
                         QString::fromLatin1(QCryptographicHash::hash(fileBytes(it.filePath()),
                                                                      QCryptographicHash::Sha256)
                                                 .toHex()));
    }
    return files;
}

void copyTree(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : setOf(from).keys()) {
        QDir().mkpath(QFileInfo(QDir(to).filePath(name)).path());
        writeBytes(QDir(to).filePath(name), fileBytes(QDir(from).filePath(name)));
    }
}

// A set with its pages under "pictures" rather than "DB", as an archive and the folder aside
// hold them.
QMap<QString, QString> picturesApart(const QMap<QString, QString>& set) {
    QMap<QString, QString> moved;
    for (const auto& [name, hash] : set.asKeyValueRange())
        moved.insert(name.startsWith("DB/EInv") ? "pictures/" + name.mid(3) : name, hash);
    return moved;
}

// A start folder of its own: the registers with the firm `firm`, the settings, `pages` pages.
void makeSet(const QString& folder, const QString& firm, const QByteArray& settings, int pages) {
    seedRegisters(folder, QM_MEDIUM_DB_DIR);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "restore-kill");
        db.setDatabaseName(QDir(folder).filePath("DB/Firm.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare("UPDATE Firm SET \"ДОСТАВЧИК\" = ?");
        q.addBindValue(firm);
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase("restore-kill");
    writeBytes(QDir(folder).filePath("Emem.txt"), settings);
    for (int page = 1; page <= pages; ++page)
        writeBytes(
            QDir(folder).filePath(QString("DB/EInvFirm1_%1_.bmp").arg(page, 10, 10, QChar('0'))),
            firm.toUtf8() + QByteArray(20000 * page, char('0' + page)));
}

TEST(RestoreKill, TheFolderHoldsTheOldSetOrTheNewOneWhole) {
    QTemporaryDir work(KillHarness::scratchTemplate());
    ASSERT_TRUE(work.isValid());
    const QString oldSet = work.filePath("old"), newSet = work.filePath("new");
    const QString start = work.filePath("start"), archive = work.filePath("new.zip");
    makeSet(oldSet, "Стара ООД", "18\r\n", 5);
    makeSet(newSet, "Нова ООД", "20\r\n", 3);
    makeBackup(BackupFolders{newSet, QDir(newSet).filePath("DB")}, archive);
    const QMap<QString, QString> oldFiles = setOf(oldSet);
    // The new set is what the archive holds, its registers the snapshot's copies.
    const QString unpacked = work.filePath("unpacked");
    unpackCheckedBackup(archive, unpacked);
    QFile::remove(QDir(unpacked).filePath("manifest.json"));
    QMap<QString, QString> newFiles;
    for (const auto& [name, hash] : setOf(unpacked).asKeyValueRange())
        newFiles.insert(name.startsWith("pictures/") ? "DB/" + name.mid(9) : name, hash);
    ASSERT_EQ(newFiles.size(), 5 + 1 + 3);
    ASSERT_NE(oldFiles, newFiles);
    const BackupFolders folders{start, QDir(start).filePath("DB")};

    std::mt19937 random(2029);
    std::chrono::microseconds span{}, moving{};
    int endedOld = 0, endedNew = 0, midMove = 0;
    for (int kill = 0; kill <= kKills; ++kill) {
        copyTree(oldSet, start);
        // The first restore runs to its end; its time sets the span of the others' kills. Every
        // other one is killed at any moment of the restore, the rest by themselves at a moment
        // of the moves, which take a small part of it: from the journal's first sight to a
        // little past the time the moves took in the first.
        const auto within = [&](std::chrono::microseconds length) {
            return std::uniform_int_distribution<std::int64_t>(0, length.count() * 11 / 10)(random);
        };
        const bool amongMoves = kill % 2 == 1;
        QStringList order{"restore", archive, start};
        if (amongMoves)
            order << QString::number(within(moving));
        const auto delay = kill == 0    ? std::chrono::microseconds(std::chrono::seconds(5))
                           : amongMoves ? span * 3
                                        : std::chrono::microseconds(within(span));
        const KillHarness::Outcome outcome = KillHarness::runAndKill(order, delay);
        ASSERT_TRUE(outcome.killed)
            << "kill " << kill << ": ended by itself, code " << outcome.exitCode;
        if (kill == 0) {
            ASSERT_EQ(outcome.reportTimes.size(), 2u)
                << "the timing run did not finish, or its journal went unseen";
            span = outcome.reportTimes[1];
            moving = outcome.reportTimes[1] - outcome.reportTimes[0];
        }
        if (QFile::exists(QDir(start).filePath("restore-journal.json")))
            ++midMove;
        // What the next start of the program does first.
        finishInterruptedRestore(folders);
        const QMap<QString, QString> now = setOf(start);
        if (now == oldFiles) {
            ++endedOld;
            ASSERT_FALSE(outcome.lastReport) << "kill " << kill << ": a finished restore undone";
        } else {
            ASSERT_EQ(now, newFiles) << "kill " << kill << ": neither the old set nor the new one";
            ++endedNew;
            const QStringList aside =
                QDir(folders.backups()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            ASSERT_EQ(aside.size(), 1);
            ASSERT_EQ(setOf(QDir(folders.backups()).filePath(aside[0])), picturesApart(oldFiles))
                << "kill " << kill << ": the old set aside is not whole";
        }
    }
    // The kills fell before the moves, among them, and after them.
    EXPECT_GT(endedOld, 0);
    EXPECT_GT(endedNew, 1);
    EXPECT_GT(midMove, 0) << "no kill fell among the moves";
    std::printf(
        "%d kills over %lld us (moves %lld us): %d left the old set, %d the new one, %d "
        "among the moves\n",
        kKills, static_cast<long long>(span.count()), static_cast<long long>(moving.count()),
        endedOld, endedNew, midMove);
}

}  // namespace
