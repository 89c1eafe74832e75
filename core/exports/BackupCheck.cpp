#include "core/exports/BackupCheck.h"

#include "core/exports/Backup.h"
#include "core/exports/BackupArchive.h"
#include "core/platform/AppError.h"
#include "core/platform/BoundedRead.h"
#include "core/record/DocumentRecord.h"
#include "core/record/RecordFileCheck.h"
#include "core/registers/ServerSetting.h"
#include "core/registers/SqliteSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

AppError refused(const QString& archive, const QString& reason) {
    // A reason that is a sentence of its own (the record's own refusal) keeps its one full stop.
    const QString said = reason.trimmed();
    return AppError(QStringLiteral("Архивът \"%1\" е отхвърлен: %2%3")
                        .arg(QDir::toNativeSeparators(archive), said,
                             said.endsWith(u'.') ? QString() : QStringLiteral(".")));
}

// SQLite's own check of the whole file; empty when it is whole.
QString integrityOf(const QString& path) {
    const QString name = QStringLiteral("backup-check-") + QUuid::createUuid().toString();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                problem = q.lastError().text();
            QStringList lines;
            while (q.next())
                lines << q.value(0).toString();
            if (problem.isEmpty() && lines != QStringList{QStringLiteral("ok")})
                problem = lines.mid(0, 3).join(QStringLiteral("; "));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

QList<BackupManifest::RecordCount> countsIn(const QString& recordPath) {
    QList<BackupManifest::RecordCount> counts;
    const QString name = QStringLiteral("backup-count-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(recordPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT firm, series, count(*), max(number_value) FROM "
                                       "documents GROUP BY firm, series ORDER BY firm, series"),
                        db);
            while (q.next())
                counts << BackupManifest::RecordCount{q.value(0).toInt(), q.value(1).toString(),
                                                      q.value(2).toLongLong(),
                                                      q.value(3).toLongLong()};
        }
    }
    QSqlDatabase::removeDatabase(name);
    return counts;
}

// The largest manifest read: a line for each picture of many years of documents.
constexpr qint64 kManifestLimit = 64 * 1024 * 1024;

// What the archive's "server.txt" names, read and never connected to; empty when it has none.
QString serverNamedIn(const QString& folder) {
    const QString path = QDir(folder).filePath(ServerSetting::kFileName);
    if (!QFile::exists(path))
        return {};
    QFile file(path);
    openRegularFile(file, ServerSetting::kFileName);
    return ServerSetting::parse(QString::fromUtf8(readSmallFile(file, ServerSetting::kFileName)),
                                ServerSetting::kFileName)
        .name();
}

// The schema of a record as this program makes it, in a folder of its own.
SqliteSchema freshRecordSchema() {
    QTemporaryDir made;
    const QString registers = QDir(made.path()).filePath(QStringLiteral("DB"));
    QDir().mkpath(registers);
    { const DocumentRecord record(registers); }
    return SqliteSchema::read(QDir(registers).filePath(DocumentRecord::kFileName));
}

AppError foreignSchema(const QString& member, const QStringList& differences) {
    return AppError(QStringLiteral("файлът \"%1\" в него не е като тези, които програмата прави "
                                   "(%2)")
                        .arg(member, differences.mid(0, 3).join(QStringLiteral("; "))));
}

// The record of issued documents in `stagedRecord`, checked on a copy of its own in a folder
// with no "server.txt": opening it connects to nothing and leaves the staged file as the
// manifest describes it.
void checkRecordMember(const QString& stagedRecord, const BackupManifest& manifest) {
    const QString member = QStringLiteral("DB/") + DocumentRecord::kFileName;
    const SqliteSchema expected = freshRecordSchema();
    // Before the program opens it: nothing but what the program makes (an older record may
    // still lack what opening it adds).
    const SqliteSchema staged = SqliteSchema::read(stagedRecord);
    for (const QString& object : staged.objects())
        if (!expected.objects().contains(object))
            throw foreignSchema(member, {object});
    QTemporaryDir copy;
    const QString registers = QDir(copy.path()).filePath(QStringLiteral("DB"));
    const QString copied = QDir(registers).filePath(DocumentRecord::kFileName);
    if (!QDir().mkpath(registers) || !QFile::copy(stagedRecord, copied))
        throw AppError(
            QStringLiteral("временното копие на \"%1\" не може да бъде направено").arg(member));
    QFile::setPermissions(copied, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    checkRecordFile(registers);
    const RecordChain::Verdict verdict = DocumentRecord(registers).verifyChain();
    if (!verdict.intact)
        throw AppError(RecordChain::brokenText(verdict));
    // Archives made before the manifest kept the head have none to compare.
    if (!manifest.chainHead.isEmpty() && verdict.head != manifest.chainHead)
        throw AppError(
            QStringLiteral("последното звено на веригата на записа в него не е това "
                           "от описа"));
    // A record of an earlier version lacks the triggers refusing a replacing insert until the
    // program first writes to it.
    QStringList d = SqliteSchema::read(copied).differences(expected);
    d.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("- trigger ")) &&
               line.section(u' ', 2, 2).endsWith(QLatin1String("_never_replaced"));
    });
    if (!d.isEmpty())
        throw foreignSchema(member, d);
    if (countsIn(copied) != manifest.record)
        throw AppError(
            QStringLiteral("записът на издадените документи в него не отговаря на "
                           "описа"));
}

// Every register and the record: whole, and holding the schema this program makes.
void checkRegisterMembers(const QString& folder, const BackupManifest& manifest) {
    for (const BackupManifest::Member& m : manifest.members) {
        if (!m.name.startsWith(QStringLiteral("DB/")))
            continue;
        const QString path = QDir(folder).filePath(m.name);
        if (const QString problem = integrityOf(path); !problem.isEmpty())
            throw AppError(
                QStringLiteral("файлът \"%1\" в него е повреден (%2)").arg(m.name, problem));
        if (m.name == QStringLiteral("DB/") + DocumentRecord::kFileName) {
            checkRecordMember(path, manifest);
            continue;
        }
        // A register is one table of the register's name, its columns the firm's own; no
        // trigger, index or view of another tool's.
        const QString table = QFileInfo(m.name).completeBaseName();
        const QStringList objects = SqliteSchema::read(path).objects();
        if (objects != QStringList{QStringLiteral("table ") + table})
            throw foreignSchema(m.name, objects);
    }
}

// `write` names the members the checks need on the disk; the others are hashed only.
BackupManifest checkedIn(const QString& archive, const QString& folder,
                         const std::function<bool(const QString&)>& write) {
    std::optional<QByteArray> manifestBytes;
    try {
        manifestBytes =
            BackupArchive::readMember(archive, BackupManifest::kMemberName, kManifestLimit);
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    if (!manifestBytes)
        throw refused(archive, QStringLiteral("в него няма опис (%1); не е резервно копие на "
                                              "тази програма или е непълен")
                                   .arg(BackupManifest::kMemberName));
    BackupManifest manifest;
    try {
        manifest = BackupManifest::fromJson(*manifestBytes);
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    if (manifest.isLaterThan(backupProgramVersion()))
        throw refused(archive, QStringLiteral("направен е от по-нова версия на програмата (%1); "
                                              "тази е %2")
                                   .arg(manifest.programVersion, backupProgramVersion()));
    // What the manifest lists is all the archive may hold, each member at its stated size.
    // Its two folders may be listed too by an archive unpacked and zipped again.
    QMap<QString, qint64> declared{{BackupManifest::kMemberName, manifestBytes->size()},
                                   {QStringLiteral("DB/"), 0},
                                   {QStringLiteral("pictures/"), 0}};
    for (const BackupManifest::Member& m : manifest.members) {
        if (!isBackupMemberName(m.name) || m.name.endsWith(u'/') || declared.contains(m.name) ||
            m.size < 0)
            throw refused(archive,
                          QStringLiteral("описът му назовава чужд файл \"%1\"").arg(m.name));
        declared.insert(m.name, m.size);
    }
    QMap<QString, QByteArray> hashes;
    try {
        hashes = BackupArchive::unpack(archive, folder, declared, write);
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    for (const BackupManifest::Member& m : manifest.members) {
        if (!hashes.contains(m.name))
            throw refused(archive, QStringLiteral("файлът \"%1\" липсва в него").arg(m.name));
        if (hashes.value(m.name) != m.sha256)
            throw refused(archive,
                          QStringLiteral("файлът \"%1\" в него е повреден (сумата SHA-256 не "
                                         "съвпада с описа)")
                              .arg(m.name));
    }
    try {
        manifest.serverNamed = serverNamedIn(folder);
        checkRegisterMembers(folder, manifest);
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    return manifest;
}

}  // namespace

BackupManifest unpackCheckedBackup(const QString& archive, const QString& folder) {
    return checkedIn(archive, folder, {});
}

BackupManifest checkBackup(const QString& archive) {
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppError(QStringLiteral("Временната папка за проверката не може да бъде създадена "
                                      "(%1)")
                           .arg(folder.errorString()));
    // The checks read the registers, the record and the server setting (the manifest is read
    // from the archive itself); the pictures need only their sums.
    return checkedIn(archive, folder.path(), [](const QString& name) {
        return name.startsWith(QStringLiteral("DB/")) || name == ServerSetting::kFileName;
    });
}
