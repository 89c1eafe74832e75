// A backup archive with any bytes in it, checked as "check" and "restore" check one before
// anything trusts it.
//
// Invariants:
// - the check accepts the archive or refuses it with the program's error naming it, whatever
//   the bytes;
// - what it accepts lists only members a backup holds, and nothing is written outside the
//   folder it unpacks into, nor past the sizes the manifest declares.

#include "core/exports/Backup.h"
#include "core/exports/BackupCheck.h"
#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTemporaryDir folder;
    const QString archive = QDir(folder.path()).filePath(QStringLiteral("archive.zip"));
    const QString unpacked = QDir(folder.path()).filePath(QStringLiteral("unpacked"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fuzzFail("the fuzz input could not be written", archive);
    }
    QDir().mkpath(unpacked);
    try {
        const BackupManifest m = unpackCheckedBackup(archive, unpacked);
        qint64 declared = 0;
        for (const BackupManifest::Member& member : m.members) {
            FUZZ_REQUIRE(isBackupMemberName(member.name), member.name);
            declared += member.size;
        }
        qint64 written = 0;
        QDirIterator it(unpacked, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            written += QFileInfo(it.next()).size();
        FUZZ_REQUIRE(written <= declared + m.toJson().size() + (1 << 20), QString::number(written));
    } catch (const AppError& e) {
        FUZZ_REQUIRE(e.message().contains(QDir::toNativeSeparators(archive)), e.message());
    }
    // Nothing beside the archive and the folder it was unpacked into.
    FUZZ_REQUIRE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
            (QStringList{QStringLiteral("archive.zip"), QStringLiteral("unpacked")}),
        folder.path());
    return 0;
}
