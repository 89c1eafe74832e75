// The snapshot a backup is made from, failing halfway: the copy that could not be written is
// named, and the files it copies from are left as they were, free for another program to write
// at once.

#include "core/exports/RegisterSnapshot.h"
#include "core/platform/AppError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs `statements` on the file `path` through a connection of its own that never waits for a
// lock; the first that fails gives its error, all done gives an empty text.
QString runOn(const QString& path, const QStringList& statements) {
    const QString name = QStringLiteral("snapshot-test");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            error = db.lastError().text();
        QSqlQuery q(db);
        for (const QString& sql : statements)
            if (error.isEmpty() && !q.exec(sql))
                error = sql + ": " + q.lastError().text();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

}  // namespace

TEST(RegisterSnapshot, ACopyThatCannotBeWrittenHalfwayIsNamedAndLeavesTheFilesFreeAndUnchanged) {
    TempFolder from, to;
    // The first and the last file the snapshot takes; the second one's copy cannot be made.
    const QStringList files = {"Firm.db", "documents.db"};
    for (const QString& file : files)
        ASSERT_EQ(runOn(from.file(file), {"CREATE TABLE t (x)", "INSERT INTO t VALUES (1)"}), "");
    ASSERT_TRUE(QDir(to.path()).mkdir("documents.db"));
    const QByteArray firm = from.read("Firm.db"), record = from.read("documents.db");

    try {
        snapshotRegisters(from.path(), to.path());
        FAIL() << "a copy that cannot be written was not refused";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(to.file("documents.db"))))
            << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(to.file("Firm.db")).isFile()) << "the failure came before the halfway";
    EXPECT_EQ(from.read("Firm.db"), firm);
    EXPECT_EQ(from.read("documents.db"), record);
    // No read lock is left behind: a writer that does not wait commits at once.
    for (const QString& file : files)
        EXPECT_EQ(runOn(from.file(file), {"BEGIN IMMEDIATE", "INSERT INTO t VALUES (2)", "COMMIT"}),
                  "")
            << file.toStdString();
}
