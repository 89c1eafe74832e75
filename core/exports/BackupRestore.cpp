#include "core/exports/BackupRestore.h"

#include "core/exports/BackupCheck.h"
#include "core/exports/RegisterSnapshot.h"
#include "core/platform/AppError.h"
#include "core/platform/FileSync.h"
#include "core/platform/ReplaceFile.h"
#include "core/registers/ServerSetting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

const QString kJournal = QStringLiteral("restore-journal.json");
const QString kStagingPrefix = QStringLiteral(".restore-");

struct Move {
    QString from;
    QString to;
};

QString journalPath(const BackupFolders& folders) {
    return QDir(folders.start).filePath(kJournal);
}

// Where the member `name` of an archive lives in `folders`.
QString placeOf(const BackupFolders& folders, const QString& name) {
    if (name.startsWith(QStringLiteral("pictures/")))
        return QDir(folders.pictures).filePath(name.mid(9));
    return QDir(folders.start).filePath(name);
}

// The files of the current set, by the member names they would have in an archive: the
// settings, the server's name, the registers and the record with any journal of theirs, the
// pictures and PDFs.
QStringList currentSet(const BackupFolders& folders) {
    QStringList names;
    for (const QString& name : {QStringLiteral("Emem.txt"), QStringLiteral("server.txt")})
        if (QFile::exists(QDir(folders.start).filePath(name)))
            names << name;
    for (const QString& file : registerFileNames())
        for (const QString& name : {file, file + QStringLiteral("-journal")})
            if (QFile::exists(QDir(folders.registers()).filePath(name)))
                names << QStringLiteral("DB/") + name;
    for (const QString& file : QDir(folders.pictures).entryList(QDir::Files, QDir::Name))
        if (isBackupMemberName(QStringLiteral("pictures/") + file))
            names << QStringLiteral("pictures/") + file;
    return names;
}

// A move is done once its source is gone or its target is there: a rename does both at once,
// so replaying the journal skips what was done and never moves a restored file aside.
void apply(const Move& m) {
    if (!QFile::exists(m.from) || QFile::exists(m.to))
        return;
    QDir().mkpath(QFileInfo(m.to).path());
    if (!QFile::rename(m.from, m.to))
        throw AppError(QStringLiteral("Възстановяването не завърши: \"%1\" не може да бъде "
                                      "преместен в \"%2\". То ще бъде довършено при следващото "
                                      "стартиране.")
                           .arg(QDir::toNativeSeparators(m.from), QDir::toNativeSeparators(m.to)));
}

QByteArray journalOf(const QList<Move>& moves, const QString& staging) {
    QJsonArray list;
    for (const Move& m : moves)
        list.append(QJsonArray{m.from, m.to});
    return QJsonDocument(QJsonObject{{"staging", staging}, {"moves", list}}).toJson();
}

void removeStaging(const BackupFolders& folders) {
    const QDir start(folders.start);
    for (const QString& name :
         start.entryList({kStagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(start.filePath(name)).removeRecursively();
}

// Whether restoring an archive of `manifest` puts the desk on a server other than the one it
// is on now.
bool movesToAnotherServer(const BackupManifest& manifest, const BackupFolders& folders) {
    if (manifest.serverNamed.isEmpty())
        return false;
    try {
        const std::optional<ServerSetting> now = ServerSetting::forStartFolder(folders.start);
        return !now || now->name() != manifest.serverNamed;
    } catch (const AppError&) {
        return true;
    }
}

}  // namespace

bool finishInterruptedRestore(const BackupFolders& folders) {
    QFile journal(journalPath(folders));
    if (!journal.open(QIODevice::ReadOnly)) {
        removeStaging(folders);
        return false;
    }
    const QJsonObject root = QJsonDocument::fromJson(journal.readAll()).object();
    journal.close();
    for (const QJsonValue& v : root.value("moves").toArray()) {
        const QJsonArray pair = v.toArray();
        apply(Move{pair.at(0).toString(), pair.at(1).toString()});
    }
    QFile::remove(journalPath(folders));
    removeStaging(folders);
    return true;
}

RestoredBackup restoreBackup(const QString& archive, const BackupFolders& folders,
                             const RestoreConfirmation& confirm,
                             const ServerQuestion& acceptServer) {
    finishInterruptedRestore(folders);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString staging = QDir(folders.start).filePath(kStagingPrefix + stamp);
    if (!QDir().mkpath(staging))
        throw AppError(QStringLiteral("Папката \"%1\" не може да бъде създадена")
                           .arg(QDir::toNativeSeparators(staging)));
    RestoredBackup restored;
    try {
        restored.manifest = unpackCheckedBackup(archive, staging);
        if (movesToAnotherServer(restored.manifest, folders)) {
            const QString server = restored.manifest.serverNamed;
            const QString question =
                QStringLiteral(
                    "Архивът \"%1\" съдържа \"server.txt\": след възстановяването "
                    "регистрите и издадените документи на това работно място ще са на "
                    "сървъра %2, а не там, където са сега. Да бъде ли възстановен?")
                    .arg(QDir::toNativeSeparators(archive), server);
            if (!acceptServer || !acceptServer(server, question))
                throw RestoreDeclined(QStringLiteral("Резервното копие \"%1\" не е възстановено: "
                                                     "преместването на сървъра %2 не е прието.")
                                          .arg(QDir::toNativeSeparators(archive), server));
        }
        const RestorePreview preview =
            RestorePreview::of(archive, restored.manifest, staging, folders);
        if (confirm ? !confirm(preview) : preview.issuesNumbersAgain())
            throw RestoreDeclined(preview.text() +
                                  QStringLiteral("\nВъзстановяването е отказано."));
        // What is moved in must be on the disk before the renames are: a power cut must not
        // leave a moved-in file empty.
        FileSync::tree(staging);
    } catch (const RestoreDeclined& e) {
        QDir(staging).removeRecursively();
        throw RestoreDeclined(e.message() + QStringLiteral(" Нищо не е променено."));
    } catch (const AppError& e) {
        QDir(staging).removeRecursively();
        throw AppError(e.message() + QStringLiteral(" Нищо не е променено."));
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    restored.movedAside =
        QDir(folders.backups()).filePath(QStringLiteral("Преди възстановяване ") + stamp);

    // The whole old set goes aside first, so that no file of it stays among the new ones.
    QList<Move> moves;
    for (const QString& name : currentSet(folders))
        moves << Move{placeOf(folders, name), QDir(restored.movedAside).filePath(name)};
    for (const BackupManifest::Member& m : restored.manifest.members)
        moves << Move{QDir(staging).filePath(m.name), placeOf(folders, m.name)};
    replaceFile(journalPath(folders), journalOf(moves, staging));
    FileSync::folder(folders.start);
    for (const Move& m : moves)
        apply(m);
    // The renames reach the disk before the journal that would replay them goes.
    QSet<QString> moved{folders.backups()};
    for (const Move& m : moves)
        moved << QFileInfo(m.from).path() << QFileInfo(m.to).path();
    for (const QString& folder : moved)
        if (QFileInfo(folder).isDir())
            FileSync::folder(folder);
    QFile::remove(journalPath(folders));
    QDir(staging).removeRecursively();
    return restored;
}
