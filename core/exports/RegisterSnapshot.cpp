#include "core/exports/RegisterSnapshot.h"

#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/registers/Registers.h"

#include <sqlite3.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <memory>

namespace {

using Engine = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// How long the snapshot waits for other programs' writes to end before it gives up.
constexpr int kWaitMs = 30000;

QString engineError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

AppError failed(const QString& file, const QString& reason) {
    return AppError(QStringLiteral("Регистърът \"%1\" не може да бъде копиран: %2")
                        .arg(QDir::toNativeSeparators(file), reason));
}

Engine open(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    Engine engine(db, &sqlite3_close);
    if (rc != SQLITE_OK)
        throw failed(path, db ? engineError(db) : QStringLiteral("няма памет"));
    return engine;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The read transaction over every attached file: begun on construction and, unless commit()
// ended it, rolled back on destruction, so no way out of a try, a throw included, leaves it open
// and the files locked.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db), open_(exec(db, "BEGIN") == SQLITE_OK) {}
    ~ReadTransaction() {
        if (open_)
            exec(db_, "ROLLBACK");
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    bool begun() const { return open_; }
    void commit() { open_ = exec(db_, "COMMIT") != SQLITE_OK; }

private:
    sqlite3* db_;
    bool open_;
};

// Takes the read lock of every attached file, in the transaction the caller holds. A file
// being written answers busy at once: the caller then lets every lock taken so far go before
// the next try, so that a writer waiting for one of them can finish, and neither waits for the
// other.
bool lockAll(sqlite3* db, int files) {
    for (int i = 0; i < files; ++i) {
        const QByteArray sql =
            QByteArray("SELECT count(*) FROM s") + QByteArray::number(i) + ".sqlite_master";
        if (exec(db, sql.constData()) != SQLITE_OK)
            return false;
    }
    return true;
}

// Copies every attached file into `target`, inside the read transaction that holds them all.
// Returns SQLite's code of the first copy that failed.
int copyAll(sqlite3* source, const QStringList& present, const QString& target) {
    for (qsizetype i = 0; i < present.size(); ++i) {
        const QString copy = QDir(target).filePath(present[i]);
        QFile::remove(copy);
        Engine destination = open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        const QByteArray schema = "s" + QByteArray::number(i);
        sqlite3_backup* backup =
            sqlite3_backup_init(destination.get(), "main", source, schema.constData());
        if (!backup)
            return sqlite3_errcode(destination.get());
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE)
            return step;
        if (finish != SQLITE_OK)
            return finish;
    }
    return SQLITE_OK;
}

}  // namespace

QStringList registerFileNames() {
    QStringList names;
    for (const Registers::Info& r : Registers::all())
        names << r.fileName;
    names << DocumentRecord::kFileName;
    return names;
}

QStringList snapshotRegisters(const QString& registerFolder, const QString& target) {
    const QDir from(registerFolder);
    QStringList present;
    for (const QString& name : registerFileNames())
        if (QFile::exists(from.filePath(name)))
            present << name;
    if (present.isEmpty())
        return present;

    Engine source = open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    // Attaching reads each file's schema, and waits for a write under way to end.
    sqlite3_busy_timeout(source.get(), kWaitMs);
    for (qsizetype i = 0; i < present.size(); ++i) {
        sqlite3_stmt* attach = nullptr;
        const QByteArray sql = "ATTACH ? AS s" + QByteArray::number(i);
        const QByteArray path = QFile::encodeName(from.filePath(present[i]));
        int rc = sqlite3_prepare_v2(source.get(), sql.constData(), -1, &attach, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_finalize(attach);
        if (rc != SQLITE_OK)
            throw failed(from.filePath(present[i]), engineError(source.get()));
    }
    // The locks of the snapshot itself are never waited for while others are held.
    sqlite3_busy_timeout(source.get(), 0);

    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        {
            ReadTransaction transaction(source.get());
            if (transaction.begun() && lockAll(source.get(), int(present.size()))) {
                const int rc = copyAll(source.get(), present, target);
                if (rc == SQLITE_OK) {
                    transaction.commit();
                    return present;
                }
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    throw failed(registerFolder, QString::fromUtf8(sqlite3_errstr(rc)));
            }
        }
        if (deadline.hasExpired())
            throw failed(registerFolder,
                         QStringLiteral("друга програма пише в него твърде дълго (%1)")
                             .arg(engineError(source.get())));
        QThread::msleep(10);
    }
}
