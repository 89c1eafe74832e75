#include "core/exports/BackupCheck.h"

#include "core/exports/Backup.h"
#include "core/exports/BackupArchive.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/RecordFileCheck.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVersionNumber>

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

}  // namespace

namespace {

// `write` names the members the checks need on the disk; the others are hashed only.
BackupManifest checkedIn(const QString& archive, const QString& folder,
                         const std::function<bool(const QString&)>& write) {
    QMap<QString, QByteArray> hashes;
    try {
        hashes = BackupArchive::unpack(archive, folder, &isBackupMemberName, write);
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    const QString manifestPath = QDir(folder).filePath(BackupManifest::kMemberName);
    QFile manifestFile(manifestPath);
    if (!hashes.contains(BackupManifest::kMemberName) || !manifestFile.open(QIODevice::ReadOnly))
        throw refused(archive, QStringLiteral("в него няма опис (%1); не е резервно копие на "
                                              "тази програма или е непълен")
                                   .arg(BackupManifest::kMemberName));
    BackupManifest manifest;
    try {
        manifest = BackupManifest::fromJson(manifestFile.readAll());
    } catch (const AppError& e) {
        throw refused(archive, e.message());
    }
    const QVersionNumber ours = QVersionNumber::fromString(backupProgramVersion());
    if (QVersionNumber::fromString(manifest.programVersion) > ours ||
        manifest.format > BackupManifest::kFormat)
        throw refused(archive, QStringLiteral("направен е от по-нова версия на програмата (%1); "
                                              "тази е %2")
                                   .arg(manifest.programVersion, ours.toString()));
    QStringList listed;
    for (const BackupManifest::Member& m : manifest.members) {
        listed << m.name;
        if (!hashes.contains(m.name))
            throw refused(archive, QStringLiteral("файлът \"%1\" липсва в него").arg(m.name));
        if (hashes.value(m.name) != m.sha256)
            throw refused(archive,
                          QStringLiteral("файлът \"%1\" в него е повреден (сумата SHA-256 не "
                                         "съвпада с описа)")
                              .arg(m.name));
    }
    for (const QString& name : hashes.keys())
        if (name != BackupManifest::kMemberName && !listed.contains(name))
            throw refused(archive, QStringLiteral("файлът \"%1\" в него не е в описа").arg(name));

    const QDir registers(QDir(folder).filePath(QStringLiteral("DB")));
    for (const QString& name : listed)
        if (name.startsWith(QStringLiteral("DB/")))
            if (const QString problem = integrityOf(QDir(folder).filePath(name));
                !problem.isEmpty())
                throw refused(
                    archive,
                    QStringLiteral("файлът \"%1\" в него е повреден (%2)").arg(name, problem));
    if (!manifest.onServer && listed.contains(QStringLiteral("DB/") + DocumentRecord::kFileName)) {
        try {
            checkRecordFile(registers.path());
        } catch (const AppError& e) {
            throw refused(archive, e.message());
        }
        if (countsIn(registers.filePath(DocumentRecord::kFileName)) != manifest.record)
            throw refused(archive, QStringLiteral("записът на издадените документи в него не "
                                                  "отговаря на описа"));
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
    // The checks read the registers, the record and the manifest; the pictures need only
    // their sums.
    return checkedIn(archive, folder.path(), [](const QString& name) {
        return name.startsWith(QStringLiteral("DB/")) || name == BackupManifest::kMemberName;
    });
}
