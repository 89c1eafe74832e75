#include "core/exports/Backup.h"

#include "core/exports/BackupArchive.h"
#include "core/exports/RegisterSnapshot.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/registers/ServerSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

const QString kSettingsFile = QStringLiteral("Emem.txt");
const QString kServerFile = QStringLiteral("server.txt");

// The pictures and PDFs of printed pages, as the print step names them. "\z", not "$": "$"
// also matches before a last line end.
const QRegularExpression kPictureName(
    QStringLiteral("\\A[A-Za-z0-9_][A-Za-z0-9_.-]*\\.(bmp|pdf)\\z"),
    QRegularExpression::CaseInsensitiveOption);

// Runs `read` on a read-only connection to the SQLite file `path`.
void readFile(const QString& path, const std::function<void(QSqlDatabase&)>& read) {
    const QString name = QStringLiteral("backup-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            read(db);
    }
    QSqlDatabase::removeDatabase(name);
}

QString firmName(const QString& registerFolder) {
    QString name;
    readFile(QDir(registerFolder).filePath(QStringLiteral("Firm.db")), [&](QSqlDatabase& db) {
        QSqlQuery q(QStringLiteral("SELECT * FROM Firm ORDER BY rowid LIMIT 1"), db);
        if (q.next())
            name = q.value(0).toString().simplified();
    });
    return name;
}

QList<BackupManifest::RecordCount> recordCounts(const QString& registerFolder) {
    QList<BackupManifest::RecordCount> counts;
    readFile(QDir(registerFolder).filePath(DocumentRecord::kFileName), [&](QSqlDatabase& db) {
        QSqlQuery q(QStringLiteral("SELECT firm, series, count(*), max(number_value) FROM "
                                   "documents GROUP BY firm, series ORDER BY firm, series"),
                    db);
        while (q.next())
            counts << BackupManifest::RecordCount{q.value(0).toInt(), q.value(1).toString(),
                                                  q.value(2).toLongLong(), q.value(3).toLongLong()};
    });
    return counts;
}

// The snapshot of the registers a backup takes, in a folder beside the archive.
const QString kSnapshotPrefix = QStringLiteral(".backup-");
const QString kSnapshotLock = QStringLiteral(".in-use");

// An advisory lock on the file `path`, held from construction while `held()`: the system lets
// go of it when the process ends, however it ends.
struct FileLock {
    explicit FileLock(const QString& path, bool wait) {
#ifdef Q_OS_UNIX
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
            ::close(fd);
            fd = -1;
        }
#else
        // No such lock here: a backup goes on, and no snapshot is taken for abandoned.
        Q_UNUSED(path);
        fd = wait ? 0 : -1;
#endif
    }
    ~FileLock() {
#ifdef Q_OS_UNIX
        if (fd >= 0)
            ::close(fd);
#endif
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd >= 0; }

    int fd = -1;
};

// Removes the snapshots beside an archive that killed backups left: those whose lock nobody
// holds. A folder without a lock file is one still being made, or empty.
void removeAbandonedSnapshots(const QDir& folder) {
    for (const QString& name : folder.entryList({kSnapshotPrefix + u'*'},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir snapshot(folder.filePath(name));
        const QString lockPath = snapshot.filePath(kSnapshotLock);
        if (!QFileInfo::exists(lockPath))
            continue;
        bool abandoned = false;
        {
            const FileLock lock(lockPath, false);
            abandoned = lock.held();
        }
        if (abandoned)
            snapshot.removeRecursively();
    }
}

// The last link of the record's chain as the copy holds it; the check verifies the chain.
QString chainHead(const QString& registerFolder) {
    QString head;
    readFile(QDir(registerFolder).filePath(DocumentRecord::kFileName), [&](QSqlDatabase& db) {
        QSqlQuery q(QStringLiteral("SELECT hash FROM record_chain ORDER BY seq DESC LIMIT 1"), db);
        if (q.next())
            head = q.value(0).toString();
    });
    return head;
}

struct Source {
    QString member;
    QString path;
    qint64 size = 0;
};

}  // namespace

QString backupProgramVersion() {
    return QStringLiteral(QM_PROGRAM_VERSION);
}

QString BackupFolders::registers() const {
    return QDir(start).filePath(QStringLiteral("DB"));
}

QString BackupFolders::backups() const {
    return QDir(start).filePath(QStringLiteral("Backups"));
}

bool BackupFolders::onServer() const {
    return QFile::exists(QDir(start).filePath(kServerFile));
}

bool isBackupMemberName(const QString& name) {
    if (name == BackupManifest::kMemberName || name == kSettingsFile || name == kServerFile ||
        name == QStringLiteral("DB/") || name == QStringLiteral("pictures/"))
        return true;
    if (name.startsWith(QStringLiteral("DB/")))
        return registerFileNames().contains(name.mid(3));
    if (name.startsWith(QStringLiteral("pictures/")))
        return kPictureName.match(name.mid(9)).hasMatch();
    return false;
}

QString backupFirmName(const BackupFolders& folders) {
    QString firm = firmName(folders.registers());
    // Only what any file system takes; the name says the firm, the file need not spell it.
    static const QRegularExpression unsafe(QStringLiteral("[^\\w .-]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    firm = firm.replace(unsafe, QStringLiteral("_")).simplified().left(60);
    if (firm.isEmpty() || firm.startsWith(u'.'))
        firm = QStringLiteral("Quillmar 2007");
    return firm;
}

QString backupFileName(const BackupFolders& folders, const QDate& date) {
    return QStringLiteral("%1 %2.zip").arg(backupFirmName(folders), date.toString(Qt::ISODate));
}

BackupManifest makeBackup(const BackupFolders& folders, const QString& archivePath,
                          const BackupProgress& progress) {
    BackupManifest manifest;
    manifest.programVersion = backupProgramVersion();
    manifest.created = QDateTime::currentDateTime();
    manifest.onServer = folders.onServer();

    const QDir beside(QFileInfo(archivePath).absolutePath());
    removeAbandonedSnapshots(beside);
    QTemporaryDir snapshot(beside.filePath(kSnapshotPrefix + QStringLiteral("XXXXXX")));
    if (!snapshot.isValid())
        throw AppError(QStringLiteral("Резервното копие не може да бъде направено: временната "
                                      "папка до \"%1\" не може да бъде създадена (%2)")
                           .arg(QDir::toNativeSeparators(archivePath), snapshot.errorString()));
    // Held while the snapshot is in use: a backup killed meanwhile leaves a lock nobody holds,
    // and the next backup beside it removes the copies.
    const FileLock inUse(snapshot.filePath(kSnapshotLock), true);
    if (!inUse.held())
        throw AppError(QStringLiteral("Резервното копие не може да бъде направено: временната "
                                      "папка до \"%1\" не може да бъде заета")
                           .arg(QDir::toNativeSeparators(archivePath)));
    QList<Source> sources;
    if (!manifest.onServer) {
        for (const QString& name : snapshotRegisters(folders.registers(), snapshot.path()))
            sources << Source{QStringLiteral("DB/") + name, snapshot.filePath(name)};
        manifest.firmName = firmName(snapshot.path());
        manifest.record = recordCounts(snapshot.path());
        manifest.chainHead = chainHead(snapshot.path());
    }
    for (const QString& name : {kSettingsFile, kServerFile})
        if (QFileInfo(QDir(folders.start).filePath(name)).isFile())
            sources << Source{name, QDir(folders.start).filePath(name)};
    const QDir pictures(folders.pictures);
    for (const QString& name : pictures.entryList(QDir::Files, QDir::Name))
        if (kPictureName.match(name).hasMatch())
            sources << Source{QStringLiteral("pictures/") + name, pictures.filePath(name)};

    qint64 total = 0;
    for (Source& s : sources)
        total += (s.size = QFileInfo(s.path).size());
    qint64 done = 0;
    BackupArchive::Writer archive(archivePath);
    for (const Source& s : sources) {
        const QByteArray hash = archive.addFile(s.member, s.path, [&](qint64 written) {
            if (progress)
                progress(done + written, total);
        });
        done += s.size;
        manifest.members << BackupManifest::Member{s.member, hash, s.size};
    }
    archive.addBytes(BackupManifest::kMemberName, manifest.toJson());
    archive.commit();
    if (progress)
        progress(total, total);
    return manifest;
}
