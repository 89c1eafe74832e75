/*
 * Runs the backup commands of the export tool. run first checks that the command word is backup,
 * restore or check; for any other word it returns nothing, leaving the arguments to another
 * handler. The arguments are then parsed into Options. A usage error gives status 2, and an
 * AppError from the backup work gives status 1, each with its message in err. A success reports
 * the archive's manifest through describe.
 */
#include "exports/BackupCommand.h"

#include "exports/AutoBackup.h"
#include "exports/BackupCheck.h"
#include "exports/BackupRestore.h"
#include "platform/AppError.h"

#include <QDate>
#include <QDir>

namespace BackupCommand {

namespace {

const QStringList kCommands{QStringLiteral("backup"), QStringLiteral("restore"),
                            QStringLiteral("check")};

struct Options {
    QString command;
    QString file;  // the archive: -o of backup, the argument of restore and check
    QString folder;
};

// The command word: the first argument that is neither an option nor an option's value.
QString commandOf(const QStringList& args) {
    // An option that takes a value skips the next argument, so "-o backup check f" yields check. A
    // lone "-" counts as a word.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--folder") || args[i] == QStringLiteral("-o") ||
            args[i] == QStringLiteral("--output"))
            ++i;
        else if (!args[i].startsWith(u'-') || args[i].size() == 1)
            return args[i];
    }
    return {};
}

// Throws the message of a wrong command line.
Options parse(const QStringList& args) {
    Options o;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valued = a == QStringLiteral("--folder") || a == QStringLiteral("-o") ||
                            a == QStringLiteral("--output");
        // A valued option given as the last argument throws the missing-value message.
        if (valued && i + 1 >= args.size())
            throw QStringLiteral("Опцията %1 иска стойност.").arg(a);
        // -o and --output both set the file, and --folder sets the folder. A repeated option keeps
        // the later value.
        if (a == QStringLiteral("--folder"))
            o.folder = args[++i];
        else if (valued)
            o.file = args[++i];
        else if (a.startsWith(u'-') && a.size() > 1)
            throw QStringLiteral("Непозната опция \"%1\".").arg(a);
        else
            positional << a;
    }
    // With no positional words, value(0) gives an empty command, which matches no accepted shape.
    o.command = positional.value(0);
    if (o.command == QStringLiteral("backup") && positional.size() == 1)
        return o;
    // restore and check take exactly one positional file, and only when no -o gave one. Example:
    // "check a.zip" sets the file to a.zip, while "check -o a.zip b.zip" is rejected.
    if (o.command != QStringLiteral("backup") && positional.size() == 2 && o.file.isEmpty()) {
        o.file = positional[1];
        return o;
    }
    // Every other shape ends here, and run catches the thrown QString as a usage error.
    throw o.command == QStringLiteral("backup")
        ? QStringLiteral(
              "Командата backup не иска други аргументи: quillmar-export backup "
              "[-o ФАЙЛ]")
        : QStringLiteral("Командата %1 иска файла на архива: quillmar-export %1 ФАЙЛ")
              .arg(o.command);
}

QString describe(const BackupManifest& m) {
    QStringList lines{
        QStringLiteral("Резервно копие на \"%1\" от %2, версия %3 на програмата, %4 файла.")
            .arg(m.firmName, m.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                 m.programVersion)
            .arg(m.members.size())};
    // Each record count gets its own line, with the last number padded to 10 digits: 41 prints as
    // 0000000041.
    for (const BackupManifest::RecordCount& c : m.record)
        lines << QStringLiteral("  фирма %1, %2: %3 документа, последен № %4")
                     .arg(c.firm)
                     .arg(c.series == QStringLiteral("proforma") ? QStringLiteral("проформи")
                                                                 : QStringLiteral("фактури"))
                     .arg(c.documents)
                     .arg(c.lastNumber, 10, 10, QChar(u'0'));
    if (m.onServer)
        lines << QStringLiteral(
            "  Регистрите и записът на издадените документи са на сървъра: "
            "тяхното копие е копието на сървъра (pg_dump), не това.");
    // The lines are joined with newlines and end with one trailing newline.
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
        "  quillmar-export restore [--folder ПАПКА] ФАЙЛ\n"
        "      възстановява резервното копие; сегашните файлове отиват в Backups\n");
}

std::optional<ExportCommand::Result> run(const QStringList& arguments,
                                         const QString& defaultFolder) {
    // commandOf never throws, so another command's arguments are returned untouched even when
    // malformed.
    if (!kCommands.contains(commandOf(arguments)))
        return std::nullopt;
    Options o;
    ExportCommand::Result result;
    try {
        o = parse(arguments);
    } catch (const QString& usage) {
        result.status = 2;
        result.err = usage + u'\n';
        return result;
    }
    // --folder overrides defaultFolder, and the registers are the DB subfolder of the chosen
    // folder.
    const QString start = o.folder.isEmpty() ? defaultFolder : o.folder;
    const BackupFolders folders{start, QDir(start).filePath(QStringLiteral("DB"))};
    try {
        // check only reads the archive and returns before the interrupted-restore step, so it
        // changes nothing.
        if (o.command == QStringLiteral("check")) {
            result.out = describe(checkBackup(o.file)).toUtf8();
            return result;
        }
        finishInterruptedRestore(folders);
        if (o.command == QStringLiteral("backup")) {
            QString path = o.file;
            // Without -o, the Backups folder is created if needed, and the file is named by
            // backupFileName for today's date.
            if (path.isEmpty()) {
                QDir().mkpath(folders.backups());
                path =
                    QDir(folders.backups()).filePath(backupFileName(folders, QDate::currentDate()));
            }
            const BackupManifest m = makeBackup(folders, path);
            result.out = (QStringLiteral("Резервното копие е записано в \"%1\".\n")
                              .arg(QDir::toNativeSeparators(path)) +
                          describe(m))
                             .toUtf8();
            return result;
        }
        // Only restore reaches this point, since kCommands admits only three words.
        const RestoredBackup r = restoreBackup(o.file, folders);
        result.out =
            (QStringLiteral("Възстановено е резервното копие \"%1\". Файловете, които "
                            "то замени, са в \"%2\".\n")
                 .arg(QDir::toNativeSeparators(o.file), QDir::toNativeSeparators(r.movedAside)) +
             describe(r.manifest))
                .toUtf8();
    } catch (const AppError& e) {
        // Any AppError, whether from checking, backing up or restoring, ends with status 1 and its
        // message in err.
        result.status = 1;
        result.err = e.message() + u'\n';
    }
    return result;
}

}  // namespace BackupCommand
