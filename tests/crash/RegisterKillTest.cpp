// The registers under a process killed while changing them: a stock reduction, the commit of a
// document number, a grid edit of several fields and a new record posted from the grid. After
// every kill the register passes SQLite's integrity check, every change that had finished is
// there, and the change under way is there whole or not at all.

#include "KillHarness.h"
#include "KillWork.h"

#include "core/invoice/Amount.h"
#include "core/registers/RegisterTable.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

constexpr int kKills = 200;

// A register file of the distribution medium in a start folder's "DB".
class RegisterFolder {
public:
    explicit RegisterFolder(const QString& fileName) : fileName_(fileName) {
        QDir().mkpath(dbFolder());
        addRegister(fileName);
    }
    // Another of the medium's registers beside the one under test.
    void addRegister(const QString& fileName) const {
        const QString copy = QDir(dbFolder()).filePath(fileName);
        if (!QFile::copy(QStringLiteral(QM_MEDIUM_DB_DIR "/") + fileName, copy))
            throw std::runtime_error("cannot copy the medium's " + fileName.toStdString());
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString dbFolder() const { return folder_.filePath(QStringLiteral("DB")); }
    QString path() const { return QDir(dbFolder()).filePath(fileName_); }
    const QString& fileName() const { return fileName_; }

    // Runs one statement outside the program's engine, each row's values joined with "|".
    QStringList query(const QString& sql, const QVariantList& values = {}) const {
        const QString name = QStringLiteral("kill-test-check");
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path());
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(u'|');
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    // Whether the kill left a transaction's journal behind, that is fell inside a change.
    bool hasHotJournal() const {
        const QFileInfo journal(path() + QStringLiteral("-journal"));
        const QFileInfo wal(path() + QStringLiteral("-wal"));
        return (journal.exists() && journal.size() > 0) || (wal.exists() && wal.size() > 0);
    }

    // Reads the register through the program's own engine.
    template <typename Read>
    auto read(Read read) const {
        RegisterTable table;
        table.open(dbFolder(), fileName_);
        return read(table);
    }

private:
    QTemporaryDir folder_{KillHarness::scratchTemplate()};
    QString fileName_;
};

// Kills the child making `command` changes again and again. `changesInFile` reads how many
// changes the register holds, failing the test when it holds anything but whole changes.
void killRepeatedly(const RegisterFolder& folder, const QString& command,
                    const std::function<std::int64_t()>& changesInFile) {
    std::int64_t done = changesInFile();
    std::mt19937 random(2007);
    std::chrono::microseconds span{};
    int hot = 0;
    QSet<std::int64_t> changesPerChild;
    // A change's transaction is a small part of the program's operation around it: on a loaded
    // machine the test kills on, up to five times as often, until a kill has fallen inside one.
    int kill = 0;
    for (; kill <= kKills || (hot == 0 && kill <= 5 * kKills); ++kill) {
        const auto delay =
            kill == 0 ? std::chrono::microseconds(KillHarness::kTimingRun)
                      : std::chrono::microseconds(
                            std::uniform_int_distribution<std::int64_t>(0, span.count())(random));
        const KillHarness::Outcome outcome =
            KillHarness::runAndKill({command, folder.dbFolder(), QString::number(done)}, delay);
        ASSERT_TRUE(outcome.killed)
            << "kill " << kill << ": the child ended by itself, code " << outcome.exitCode;
        // The first child only times the changes, for the span of the others' kills.
        if (kill == 0)
            span = KillHarness::killSpan(outcome, 1);
        else
            hot += folder.hasHotJournal() ? 1 : 0;

        ASSERT_EQ(folder.query(QStringLiteral("PRAGMA integrity_check")),
                  QStringList{QStringLiteral("ok")})
            << "kill " << kill;
        const std::int64_t finished = outcome.lastReport.value_or(done);
        const std::int64_t now = changesInFile();
        ASSERT_TRUE(now == finished || now == finished + 1)
            << "kill " << kill << ": " << finished << " changes had finished, the file holds "
            << now;
        if (kill > 0)
            changesPerChild << finished - done;
        done = now;
        if (::testing::Test::HasFailure())
            return;
    }
    // The kills fell at several places of the loop, inside transactions as well as between.
    EXPECT_GE(changesPerChild.size(), 3);
    EXPECT_GT(hot, 0) << "no kill fell inside a transaction";
    std::printf("%d kills over %lld us, %d inside a transaction, %lld changes in all\n", kill - 1,
                static_cast<long long>(span.count()), hot, static_cast<long long>(done));
}

}  // namespace

// An invoice's first print sells the goods it took: the stock goes down by the quantity in the
// transaction that issues the number.
TEST(RegisterKill, StockReductionIsWholeOrAbsent) {
    RegisterFolder folder(QStringLiteral("stock.db"));
    folder.addRegister(QStringLiteral("Firm.db"));
    folder.addRegister(QStringLiteral("Details.db"));
    folder.query(
        QStringLiteral("INSERT INTO stock VALUES ('1', 'Болт М8', 'бр', '100000', "
                       "'0.35')"));
    folder.query(QStringLiteral("INSERT INTO stock VALUES ('2', 'Гайка М8', 'бр', '500', '0.1')"));
    const Amount start = Amount::read(QStringLiteral("100000"));
    const std::int64_t step = Amount::read(KillWork::kStep).tenThousandths();

    killRepeatedly(folder, QStringLiteral("stock"), [&] {
        const QString text =
            folder.read([](RegisterTable& table) { return table.text(KillWork::kQuantity); });
        const std::int64_t taken = (start - Amount::read(text)).tenThousandths();
        EXPECT_EQ(taken % step, 0) << "stock " << text.toStdString();
        return taken / step;
    });
    // The other goods were never touched.
    EXPECT_EQ(folder.query(QStringLiteral("SELECT \"К-во\" FROM stock WHERE \"Пор. №\" = '2'")),
              QStringList{QStringLiteral("500")});
}

// Printing writes the document number back into the own firm's counter.
TEST(RegisterKill, NumberCommitIsWholeOrAbsent) {
    RegisterFolder folder(QStringLiteral("Firm.db"));
    killRepeatedly(folder, QStringLiteral("counter"), [&] {
        const QString text =
            folder.read([](RegisterTable& table) { return table.text(KillWork::kCounter); });
        bool whole = false;
        const qint64 n = text.toLongLong(&whole);
        EXPECT_TRUE(whole && text.size() == 10) << "counter " << text.toStdString();
        return n;
    });
}

// A record edited in the grid is posted with all its changed fields at once.
TEST(RegisterKill, GridEditOfSeveralFieldsIsWholeOrAbsent) {
    RegisterFolder folder(QStringLiteral("customer.db"));
    folder.query(QStringLiteral("INSERT INTO customer (\"Фирма\") VALUES ('Клиент')"));
    const QStringList& fields = KillWork::kEditedFields;

    killRepeatedly(folder, QStringLiteral("edit"), [&] {
        const QStringList values = folder.read([&](RegisterTable& table) {
            QStringList texts;
            for (const QString& field : fields)
                texts << table.text(field);
            return texts;
        });
        // Every field carries the same edit.
        const qint64 k = values[1].section(u' ', -1).toLongLong();
        QStringList expected;
        for (const QString& field : fields)
            expected << (k == 0 ? QString() : field + u' ' + QString::number(k));
        if (k == 0)
            expected[0] = QStringLiteral("Клиент");
        EXPECT_EQ(values, expected);
        return k;
    });
}

// A new record posted at the top of the grid moves every record after it: several statements
// in one transaction.
TEST(RegisterKill, GridInsertIsWholeOrAbsent) {
    RegisterFolder folder(QStringLiteral("customer.db"));
    constexpr int kOld = 20;
    for (int i = 1; i <= kOld; ++i)
        folder.query(QStringLiteral("INSERT INTO customer (\"Фирма\") VALUES (?)"),
                     {QStringLiteral("Стар %1").arg(i)});

    killRepeatedly(folder, QStringLiteral("insert"), [&] {
        // The grid's order is the order of the row ids.
        const QStringList names = folder.query(
            QStringLiteral("SELECT \"%1\" FROM customer ORDER BY rowid").arg(KillWork::kFirm));
        // Newest first, then the records that were there before, none lost or doubled.
        const qsizetype added = names.size() - kOld;
        QStringList expected;
        for (qsizetype k = added; k >= 1; --k)
            expected << QStringLiteral("Нов %1").arg(k);
        for (int i = 1; i <= kOld; ++i)
            expected << QStringLiteral("Стар %1").arg(i);
        EXPECT_EQ(names, expected);
        return std::int64_t(added);
    });
}
