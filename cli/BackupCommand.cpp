/*
 * Runs the export tool's backup, restore and check commands. Each checks its operands, builds the
 * folders from the start folder and its DB subfolder, calls the backup library and turns the
 * manifest it gets into the text printed to the user. check only reads the archive. backup tries
 * to take the start folder's lock but goes on without it, and only when it holds the lock does it
 * first complete an interrupted restore. restore requires the lock and answers the library's two
 * questions from the command-line flags instead of asking anyone.
 */
#include "cli/BackupCommand.h"

#include "cli/UsageError.h"
#include "core/exports/AutoBackup.h"
#include "core/exports/BackupCheck.h"
#include "core/exports/BackupRestore.h"
#include "core/platform/AppError.h"
#include "core/platform/StartFolderLock.h"

#include <QDate>
#include <QDir>
#include <optional>

namespace BackupCommand {

namespace {

// The three command words; isCommand tests against these and nothing else.
const QStringList kCommands{QStringLiteral("backup"), QStringLiteral("restore"),
                            QStringLiteral("check")};

struct Options {
    QString command;
    QString file;  // the archive: -o of backup, the operand of restore and check
};

// Throws UsageError for a wrong command line.
Options check(const QString& command, const QStringList& operands, const QString& archive) {
    // backup takes no operand and its file from -o, which may be empty. restore and check need
    // exactly one operand and no -o. Anything else is a usage error that quotes the matching
    // synopsis.
    if (command == QStringLiteral("backup") && operands.isEmpty())
        return {command, archive};
    if (command != QStringLiteral("backup") && operands.size() == 1 && archive.isEmpty())
        return {command, operands.first()};
    throw UsageError(
        command == QStringLiteral("backup")
            ? QStringLiteral("Командата backup не иска други аргументи: quillmar-export backup "
                             "[-o ФАЙЛ]")
            : QStringLiteral("Командата %1 иска файла на архива: quillmar-export %1 ФАЙЛ")
                  .arg(command));
}

// A header line with the firm, the creation time, the program version and the member count. Then
// comes one line per firm and series, with the document count and the last number padded to ten
// digits (41 shows as 0000000041). Lines for the chain head, a named server and registers kept on
// a server appear only when the manifest has them. The text always ends with a newline.
QString describe(const BackupManifest& m) {
    QStringList lines{
        QStringLiteral("Резервно копие на \"%1\" от %2, версия %3 на програмата, %4 файла.")
            .arg(m.firmName, m.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                 m.programVersion)
            .arg(m.members.size())};
    for (const BackupManifest::RecordCount& c : m.record)
        lines << QStringLiteral("  фирма %1, %2: %3 документа, последен № %4")
                     .arg(c.firm)
                     .arg(c.series == QStringLiteral("proforma") ? QStringLiteral("проформи")
                                                                 : QStringLiteral("фактури"))
                     .arg(c.documents)
                     .arg(c.lastNumber, 10, 10, QChar(u'0'));
    if (!m.chainHead.isEmpty())
        lines << QStringLiteral(
                     "  Последно звено на веригата на записа: %1 (quillmar-export "
                     "verify --head го търси в записа)")
                     .arg(m.chainHead);
    if (!m.serverNamed.isEmpty())
        lines << QStringLiteral(
                     "  Съдържа \"server.txt\": възстановено, то води работното място "
                     "на сървъра %1 (при проверката програмата не се свързва с него).")
                     .arg(m.serverNamed);
    if (m.onServer)
        lines << QStringLiteral(
            "  Регистрите и записът на издадените документи са на сървъра: "
            "тяхното копие е копието на сървъра (pg_dump), не това.");
    return lines.join(u'\n') + u'\n';
}

}  // namespace

QString helpText() {
    return QStringLiteral(
        "\n"
        "Резервни копия (код на изхода 1: архивът е отхвърлен или не може да бъде записан):\n"
        "  quillmar-export backup [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      резервно копие (.zip) на регистрите, записа, настройките и картините; без -o\n"
        "      в папката Backups на началната папка\n"
        "  quillmar-export check ФАЙЛ\n"
        "      проверява резервното копие, без да променя нищо\n"
        "  quillmar-export restore [--folder ПАПКА] [--allow-older] [--server СЪРВЪР] ФАЙЛ\n"
        "      възстановява резервното копие; сегашните файлове отиват в Backups. Архив, по-стар\n"
        "      от сегашните номера, се отказва, като се казва кои номера ще бъдат издадени\n"
        "      втори път; --allow-older го възстановява все пак. Архив, чийто server.txt води\n"
        "      към друг сървър, само с --server и името му от check\n");
}

bool isCommand(const QString& command) {
    return kCommands.contains(command);
}

ExportCommand::Result run(const QString& command, const QStringList& operands,
                          const QString& archive, const QString& start, const QString& server,
                          bool allowOlder) {
    const Options o = check(command, operands, archive);
    // The flags are checked once the command is known, so --allow-older or --server given with
    // backup or check is a usage error rather than being ignored.
    if (allowOlder && o.command != QStringLiteral("restore"))
        throw UsageError(QStringLiteral("Опцията --allow-older е само за командата restore."));
    if (!server.isEmpty() && o.command != QStringLiteral("restore"))
        throw UsageError(QStringLiteral("Опцията --server е само за командата restore."));
    // The registers live in the DB subfolder of the start folder.
    const BackupFolders folders{start, QDir(start).filePath(QStringLiteral("DB"))};
    ExportCommand::Result result;
    if (o.command == QStringLiteral("check")) {
        result.out = describe(checkBackup(o.file)).toUtf8();
        return result;
    }
    if (o.command == QStringLiteral("backup")) {
        // A backup may be taken while the program is open; a restore cut short is completed by
        // whoever holds the folder.
        std::optional<StartFolderLock> lock;
        // When the lock cannot be taken, the AppError is swallowed and the backup goes ahead
        // without it. Only a holder of the lock runs finishInterruptedRestore.
        try {
            lock.emplace(start);
        } catch (const AppError&) {
        }
        if (lock)
            finishInterruptedRestore(folders);
        QString path = o.file;
        // Without -o the archive goes into the Backups folder, created if needed, under the name
        // backupFileName gives for today's date.
        if (path.isEmpty()) {
            QDir().mkpath(folders.backups());
            path = QDir(folders.backups()).filePath(backupFileName(folders, QDate::currentDate()));
        }
        const BackupManifest m = makeBackup(folders, path);
        result.out = (QStringLiteral("Резервното копие е записано в \"%1\".\n")
                          .arg(QDir::toNativeSeparators(path)) +
                      describe(m))
                         .toUtf8();
        return result;
    }
    // Unlike backup, restore fails with the lock's AppError when another program holds the folder.
    // The lock is held until run returns.
    const StartFolderLock lock(start);
    // A command line asks nobody: the person says beforehand whether counters may step back
    // and which server the archive may move the desk onto, by its name as "check" shows it.
    const auto confirm = [&](const RestorePreview& p) {
        // A preview that would issue numbers a second time is declined unless --allow-older was
        // given. The refusal carries the preview's text, so the user sees which numbers are meant.
        // Any other preview is confirmed.
        if (p.issuesNumbersAgain() && !allowOlder)
            throw RestoreDeclined(p.text() + QStringLiteral("\nВъзстановяването е отказано. Ако "
                                                            "наистина искате този архив, повторете "
                                                            "командата с --allow-older."));
        return true;
    };
    // Without --server the restore is declined, with the library's question and the exact flag to
    // repeat. With it, the archive's server is accepted only on an exact name match: --server a
    // against an archive naming b returns false.
    const auto acceptServer = [&](const QString& named, const QString& question) {
        if (server.isEmpty())
            throw RestoreDeclined(question + QStringLiteral(" Ако да, повторете командата с "
                                                            "--server %1.")
                                                 .arg(named));
        return server == named;
    };
    // The report names the archive and the folder the replaced files were moved to, followed by
    // the archive's own description.
    const RestoredBackup r = restoreBackup(o.file, folders, confirm, acceptServer);
    result.out =
        (QStringLiteral("Възстановено е резервното копие \"%1\". Файловете, които "
                        "то замени, са в \"%2\".\n")
             .arg(QDir::toNativeSeparators(o.file), QDir::toNativeSeparators(r.movedAside)) +
         describe(r.manifest))
            .toUtf8();
    return result;
}

}  // namespace BackupCommand
