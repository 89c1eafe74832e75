/*
 * Turns a command line into one export or maintenance action on a start folder and returns its
 * bytes, error text and exit status. parse fills an Options value, and each command's arguments
 * are checked before any record, server or file is touched. The produce lambda then builds the
 * output: from the records that read returns for list, ubl and ledger, or from helpers that work
 * on the folder for the other commands. The result goes to standard output or to the file given
 * with -o. UsageError, TamperedRecord and any other AppError become statuses 2, 3 and 1.
 */
#include "exports/ExportCommand.h"

#include "platform/StartFolder.h"

#include "exports/BackupCommand.h"
#include "exports/CopyFromServer.h"
#include "exports/CopyToServer.h"
#include "exports/EInvoiceData.h"
#include "exports/OutputText.h"
#include "exports/PaymentCommands.h"
#include "exports/RecordDocuments.h"
#include "exports/SalesLedger.h"
#include "exports/UblInvoice.h"
#include "invoice/Amount.h"
#include "platform/AppError.h"
#include "platform/ReplaceFile.h"
#include "print/DocumentRecord.h"
#include "print/IssuedDocument.h"
#include "registers/ServerSetting.h"

#include <QDir>
#include <QRegularExpression>
#include <optional>

namespace ExportCommand {

namespace {

using F = DocumentField;

// Thrown for a bad command line; run turns it into exit status 2 instead of the status 1 given to
// a plain AppError.
class UsageError : public AppError {
public:
    using AppError::AppError;
};

// The record's chain is broken: what was issued has been changed by another tool.
class TamperedRecord : public AppError {
public:
    using AppError::AppError;
};

// Filled by parse. positional[0] is the command word and later entries are its arguments; an empty
// firm means documents of any own firm match.
struct Options {
    QStringList positional;
    QString folder;
    QString outFile;
    bool proforma = false;
    std::optional<int> firm;
    bool help = false;
    QString customer;
    bool overdue = false;
    QString date;
    QString way;
};

// Moves i onto the option's value so the caller's loop skips it. For example, with args
// ["--folder"] and i = 0 there is no value, so it throws instead of reading past the end.
QString takeValue(const QStringList& args, qsizetype& i, const QString& option) {
    if (i + 1 >= args.size())
        throw UsageError(QStringLiteral("Опцията %1 иска стойност.").arg(option));
    return args[++i];
}

// Options and positionals may come in any order, and a repeated option keeps its last value. Only
// known options and positionals are accepted, so a typo such as "--fodler" is refused rather than
// taken as an argument.
Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            o.help = true;
        } else if (a == QStringLiteral("--folder")) {
            o.folder = takeValue(args, i, a);
        } else if (a == QStringLiteral("-o") || a == QStringLiteral("--output")) {
            o.outFile = takeValue(args, i, a);
        } else if (a == QStringLiteral("--customer")) {
            o.customer = takeValue(args, i, a);
        } else if (a == QStringLiteral("--overdue")) {
            o.overdue = true;
        } else if (a == QStringLiteral("--date")) {
            o.date = takeValue(args, i, a);
        } else if (a == QStringLiteral("--way")) {
            o.way = takeValue(args, i, a);
        } else if (a == QStringLiteral("--proforma")) {
            o.proforma = true;
        } else if (a == QStringLiteral("--firm")) {
            bool ok = false;
            const QString value = takeValue(args, i, a);
            const int firm = value.toInt(&ok);
            // toInt fails on text such as "abc", and "0" or "-3" fail the lower bound, so only
            // own-firm numbers from 1 upward pass.
            if (!ok || firm < 1)
                throw UsageError(
                    QStringLiteral("--firm иска номера на собствената фирма (1, 2, ...), а не "
                                   "\"%1\".")
                        .arg(value));
            o.firm = firm;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            throw UsageError(QStringLiteral("Непозната опция \"%1\".").arg(a));
        } else {
            o.positional << a;
        }
    }
    return o;
}

// Trims spaces and drops leading zeros but keeps at least one character: " 0042 " gives "42" and
// "000" gives "0". ubl uses it so that numbers written with and without padding compare equal.
QString digitsOnly(const QString& number) {
    QString n = number.trimmed();
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n;
}

// Takes the list by value so sorting leaves the caller's copy untouched. The newest issue date
// comes first; on the same date the number strings are compared as text, in descending order.
// stable_sort keeps the input order of entries equal in both. The output is a header row plus one
// tab-separated row per document, with a trailing newline, in UTF-8.
QByteArray listing(QList<IssuedDocument> documents) {
    std::stable_sort(documents.begin(), documents.end(),
                     [](const IssuedDocument& a, const IssuedDocument& b) {
                         if (a.issueDate != b.issueDate)
                             return a.issueDate > b.issueDate;
                         return a.number > b.number;
                     });
    QStringList lines{QStringLiteral("Номер\tДата\tВид\tФирма\tПолучател\tЗа плащане\tВалута")};
    for (const IssuedDocument& d : documents) {
        const QString currency = IsoCurrency(d.homeCurrency);
        QStringList cells{d.number,
                          d.issueDate.toString(QStringLiteral("dd.MM.yyyy")),
                          DocumentRecord::kindText(d.kind),
                          QString::number(d.firmRecNo),
                          d.document.text(F::CustomerName).simplified(),
                          d.document.text(F::PayableHome).trimmed(),
                          currency};
        // The record's texts may hold anything; the terminal gets none of it as a command.
        for (QString& cell : cells)
            cell = OutputText::terminalText(cell);
        lines << cells.join(u'\t');
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

void checkUblArguments(const Options& o) {
    if (o.positional.size() != 2)
        throw UsageError(
            QStringLiteral("Командата ubl иска номера на документа: "
                           "quillmar-export ubl НОМЕР [--proforma] [--firm N]"));
    const QString wanted = o.positional[1];
    // Between one and twenty ASCII-style digits and nothing else, so signs, spaces and letters are
    // refused here before the record is read.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,20}$"));
    if (!digits.match(wanted).hasMatch())
        throw UsageError(
            QStringLiteral("\"%1\" не е номер на документ: очакват се само цифри.").arg(wanted));
}

// Needs checkUblArguments to have passed, so positional[1] exists. A document matches on series
// (proforma or invoice), on the padded-insensitive number and, if --firm was given, on the firm.
// The stored pointers point into documents and are used only while it lives. No match is an
// AppError (status 1); several matches from different firms is a usage error (status 2) that names
// those firms.
QByteArray ubl(const Options& o, const QList<IssuedDocument>& documents) {
    const QString wanted = o.positional[1];
    const auto series =
        o.proforma ? IssuedDocument::Series::Proforma : IssuedDocument::Series::Invoice;
    QList<const IssuedDocument*> found;
    for (const IssuedDocument& d : documents)
        if (d.series == series && digitsOnly(d.number) == digitsOnly(wanted) &&
            (!o.firm || d.firmRecNo == *o.firm))
            found << &d;
    const QString what = o.proforma ? QStringLiteral("Няма издадена проформа № %1")
                                    : QStringLiteral("Няма издаден документ № %1");
    if (found.isEmpty())
        throw AppError(o.firm ? (what + QStringLiteral(" от фирма %2.")).arg(wanted).arg(*o.firm)
                              : (what + u'.').arg(wanted));
    if (found.size() > 1) {
        QStringList firms;
        for (const IssuedDocument* d : found)
            firms << QString::number(d->firmRecNo);
        throw UsageError(QStringLiteral("№ %1 е издаден от няколко фирми (%2): посочете коя с "
                                        "--firm N.")
                             .arg(wanted, firms.join(QStringLiteral(", "))));
    }
    return UblInvoiceXml(*found.first());
}

// Called twice by run: first with an empty list only to check the month, then with the records
// that read returned. "2007-03" gives year 2007 and month 3. "2007-13", "2007-3" or a missing
// argument give month 0, because value(1) returns an empty string when it is absent, and are
// refused.
QByteArray ledger(const Options& o, const QList<IssuedDocument>& documents) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(o.positional.value(1));
    const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (o.positional.size() != 2 || month < 1 || month > 12)
        throw UsageError(QStringLiteral("Месецът се пише ГГГГ-ММ, например 2007-03, а не \"%1\".")
                             .arg(o.positional.value(1)));
    return SalesLedgerCsv(documents, m.captured(1).toInt(), month);
}

// Parses the connection string only to check it; the parsed setting is thrown away. Any AppError
// from the parser is thrown again as a UsageError, so a malformed string exits with 2 and not 1.
void checkCopyArguments(const Options& o) {
    const QString command = o.positional.value(0);
    if (o.positional.size() != 2)
        throw UsageError(QStringLiteral("Командата %1 иска низа за връзка със сървъра: "
                                        "quillmar-export %1 [--folder ПАПКА] 'host=... "
                                        "dbname=... user=...'")
                             .arg(command));
    try {
        ServerSetting::parse(o.positional[1], QStringLiteral("командата %1").arg(command));
    } catch (const AppError& e) {
        throw UsageError(e.message());
    }
}

// An intact chain gives a one-line summary with the link count and the last link, or "(няма)" when
// there is no head. A broken chain throws TamperedRecord, which run maps to status 3. The noun is
// singular only when there is exactly one link.
QByteArray verifyReport(const QString& folder) {
    const RecordChain::Verdict v = VerifiedRecord(folder);
    if (!v.intact)
        throw TamperedRecord(RecordChain::brokenText(v));
    return QStringLiteral(
               "Записът на издадените документи е такъв, какъвто е издаден: %1 %2. "
               "Последното звено на веригата: %3\n")
        .arg(v.links)
        .arg(v.links == 1 ? QStringLiteral("документ") : QStringLiteral("документа"),
             v.head.isEmpty() ? QStringLiteral("(няма)") : v.head)
        .toUtf8();
}

// The document a command names by its number: digits only.
PaymentCommands::Named namedDocument(const Options& o, const QString& usage) {
    // Only a minimum of two positionals is checked here, so pay, which also takes an amount, can
    // share it; each caller checks the exact count itself.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,20}$"));
    if (o.positional.size() < 2 || !digits.match(o.positional[1]).hasMatch())
        throw UsageError(usage);
    return {o.positional[1], o.firm, o.proforma};
}

const QString kPayUsage = QStringLiteral(
    "Командата pay иска номера на фактурата, сумата и датата на плащането: quillmar-export pay "
    "НОМЕР СУМА --date ГГГГ-ММ-ДД [--way НАЧИН] [--firm N]");

struct PayArguments {
    PaymentCommands::Named invoice;
    QString amount;
    QDate paidOn;
};

// Asks for exactly a number and an amount, and refuses --proforma. The amount is parsed only to
// check it, and the original text is passed on. A missing --date leaves o.date empty, which gives
// an invalid QDate and the date error. run calls this both before and inside produce, so every
// check runs twice and throws the same way each time.
PayArguments payArguments(const Options& o) {
    if (o.positional.size() != 3 || o.proforma)
        throw UsageError(kPayUsage);
    const std::optional<Amount> amount = Amount::parse(o.positional[2]);
    if (!amount)
        throw UsageError(QStringLiteral("\"%1\" не е сума: пише се с точка, например 120.50.")
                             .arg(o.positional[2]));
    const QDate paidOn = QDate::fromString(o.date, QStringLiteral("yyyy-MM-dd"));
    if (!paidOn.isValid())
        throw UsageError(
            QStringLiteral("Датата на плащането се пише --date ГГГГ-ММ-ДД, например 2026-12-14, "
                           "а не \"%1\".")
                .arg(o.date));
    return {namedDocument(o, kPayUsage), o.positional[2], paidOn};
}

const QString kPdfUsage = QStringLiteral(
    "Командата pdf иска номера на документа и файла: quillmar-export pdf НОМЕР -o ФАЙЛ "
    "[--proforma] [--firm N]");

// namedDocument checks the number first, so a bad number and a missing -o both report the same
// usage text.
void checkPdfArguments(const Options& o) {
    namedDocument(o, kPdfUsage);
    if (o.positional.size() != 2 || o.outFile.isEmpty())
        throw UsageError(kPdfUsage);
}

// Lists each copied register with its record count, using the singular noun only for exactly one
// record. It ends with the number of documents and a note on the setting file and the moved mark
// that CopyToServer returned.
QByteArray copyReport(const QString& folder, const CopiedFirm& c) {
    QStringList lines{QStringLiteral("Фирмата от \"%1\" е копирана на сървъра %2:")
                          .arg(QDir::toNativeSeparators(folder), c.serverName)};
    for (const CopiedFirm::Register& r : c.registers)
        lines << QStringLiteral("  %1 (%2): %3 %4")
                     .arg(r.caption, r.fileName)
                     .arg(r.records)
                     .arg(r.records == 1 ? QStringLiteral("запис") : QStringLiteral("записа"));
    lines << QStringLiteral("  издадени документи: %1").arg(c.documents);
    lines << QStringLiteral(
                 "Оттук нататък тази начална папка работи със сървъра (файлът \"%1\"). "
                 "Файловете на регистрите в \"%2\" остават, както бяха, отбелязани като "
                 "преместени (файлът \"%3\"): без \"%4\" програмата отказва да работи с тях, "
                 "за да не издаде втори път номерата, които сървърът издава.")
                 .arg(QDir::toNativeSeparators(c.settingFile),
                      QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("DB"))),
                      QDir::toNativeSeparators(c.movedMark), ServerSetting::kFileName);
    return (lines.join(u'\n') + u'\n').toUtf8();
}

}  // namespace

// The exit codes listed at the end match the catch clauses in run: 2 for UsageError, 3 for
// TamperedRecord and 1 for any other AppError.
QString helpText() {
    return QStringLiteral(
        "Употреба:\n"
        "  quillmar-export list [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      списък на издадените документи, най-новите първи (разделени с табулация)\n"
        "  quillmar-export ubl НОМЕР [--proforma] [--firm N] [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      е-фактура (UBL 2.1, EN 16931) на издадения документ с този номер;\n"
        "      --proforma: номер от брояча на проформите; --firm N: собствената фирма N\n"
        "  quillmar-export ledger ГГГГ-ММ [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      дневник на продажбите за месеца (CSV, UTF-8)\n"
        "  quillmar-export verify [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      проверява веригата на записа: дали всеки издаден документ е такъв, какъвто е\n"
        "      издаден; назовава първия, който не е\n"
        "  quillmar-export owed [--customer ТЕКСТ] [--overdue] [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      неплатените фактури (CSV, UTF-8): дължимото след плащанията и известията,\n"
        "      падежът и състоянието; --customer: получателите, чието име съдържа текста;\n"
        "      --overdue: само просрочените\n"
        "  quillmar-export pay НОМЕР СУМА --date ГГГГ-ММ-ДД [--way НАЧИН] [--firm N]\n"
        "      записва плащане по фактурата (в нейната валута); повече от дължимото или\n"
        "      дата в бъдещето се отказват\n"
        "  quillmar-export pdf НОМЕР -o ФАЙЛ [--proforma] [--firm N] [--folder ПАПКА]\n"
        "      копие на запазения PDF на документа, такъв, какъвто е отпечатан\n"
        "  quillmar-export copy-to-server [--folder ПАПКА] 'НИЗ ЗА ВРЪЗКА'\n"
        "      копира регистрите и издадените документи в празна база данни на PostgreSQL\n"
        "      (низ host=... dbname=... user=... или postgresql://...) и записва server.txt\n"
        "      в началната папка. Паролата не е в низа: пазете я във файла за пароли\n"
        "      ~/.pgpass (четим само от собственика му), а не в PGPASSWORD, който всеки\n"
        "      процес на същия потребител може да прочете. За сървър на друга машина\n"
        "      добавете sslmode=verify-full: връзката е шифрована и сертификатът и името\n"
        "      на сървъра се проверяват. Копие на началната папка носи и server.txt:\n"
        "      то работи със същия сървър.\n"
        "  quillmar-export copy-from-server --folder ПРАЗНА-ПАПКА 'НИЗ ЗА ВРЪЗКА'\n"
        "      обратното: регистрите и издадените документи от сървъра стават файловете на\n"
        "      празна начална папка (в една транзакция; без server.txt)\n"
        "\n"
        "  --folder ПАПКА  началната папка на програмата (с DB/documents.db); по подразбиране\n"
        "                  $QUILLMAR_START, иначе $XDG_DATA_HOME/Quillmar2007, иначе\n"
        "                  ~/.local/share/Quillmar2007\n"
        "  -o ФАЙЛ         записва във файла (цял или никак) вместо на стандартния изход\n"
        "  --help          този текст\n"
        "\n"
        "Код на изхода: 0 готово; 1 няма такъв документ, записът липсва или не може да се\n"
        "прочете, документът не може да бъде е-фактура, сървърът отказа копирането;\n"
        "2 грешна команда; 3 записът е променян извън програмата.\n");
}

QString defaultStartFolder() {
    return userDataFolder();
}

// BackupCommand::run sees the arguments first. When it returns a result, that result is returned
// as is and nothing here parses the command line.
Result run(const QStringList& arguments, const RecordReader& read, const QString& defaultFolder,
           const QDate& today) {
    if (std::optional<Result> backup = BackupCommand::run(arguments, defaultFolder))
        return *backup;
    Result result;
    try {
        const Options o = parse(arguments);
        // With no arguments the help text goes to standard error and the status is 2. With --help
        // it goes to standard output with status 0, even if other arguments are present.
        if (o.help || arguments.isEmpty()) {
            result.out = (helpText() + BackupCommand::helpText()).toUtf8();
            result.status = o.help ? 0 : 2;
            if (!o.help) {
                result.err = helpText() + BackupCommand::helpText();
                result.out.clear();
            }
            return result;
        }
        const QString command = o.positional.value(0);
        static const QStringList commands{"list", "ubl",  "ledger", "copy-to-server", "copy-from-server",
                                          "verify", "owed", "pay", "pdf"};
        if (!commands.contains(command))
            throw UsageError(QStringLiteral("Непозната команда \"%1\"; вижте quillmar-export "
                                            "--help.")
                                 .arg(command));
        // These three commands read everything from the folder, so any extra positional is a usage
        // error.
        if ((command == QStringLiteral("list") || command == QStringLiteral("verify") ||
             command == QStringLiteral("owed")) &&
            o.positional.size() != 1)
            throw UsageError(QStringLiteral("Командата %1 не иска други аргументи.").arg(command));
        // A wrong command line is told before the record is read.
        if (command == QStringLiteral("ledger"))
            ledger(o, {});
        if (command == QStringLiteral("ubl"))
            checkUblArguments(o);
        if (command == QStringLiteral("copy-to-server") ||
            command == QStringLiteral("copy-from-server"))
            checkCopyArguments(o);
        if (command == QStringLiteral("pay"))
            payArguments(o);
        if (command == QStringLiteral("pdf"))
            checkPdfArguments(o);

        // --folder overrides the default folder that run's caller passes in.
        const QString folder = o.folder.isEmpty() ? defaultFolder : o.folder;
        // Only list, ubl and ledger go through read. The other commands hand the folder to helpers
        // that open the record, the server or the stored files themselves.
        const auto produce = [&]() -> QByteArray {
            if (command == QStringLiteral("copy-to-server"))
                return copyReport(folder, CopyToServer(folder, o.positional[1]));
            if (command == QStringLiteral("copy-from-server"))
                return QStringLiteral(
                           "Фирмата от сървъра %1 е върната в \"%2\": тази начална "
                           "папка работи с файловете си.\n")
                    .arg(CopyFromServer(folder, o.positional[1]),
                         QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("DB"))))
                    .toUtf8();
            if (command == QStringLiteral("verify"))
                return verifyReport(folder);
            if (command == QStringLiteral("owed"))
                return PaymentCommands::owedCsv(folder, o.customer, o.overdue, today);
            if (command == QStringLiteral("pay")) {
                const PayArguments a = payArguments(o);
                return PaymentCommands::pay(folder, a.invoice, a.amount, a.paidOn, o.way, today);
            }
            if (command == QStringLiteral("pdf"))
                return PaymentCommands::storedPdf(folder, namedDocument(o, kPdfUsage));
            const QString month =
                command == QStringLiteral("ledger") ? o.positional.value(1) : QString();
            // read gets the "YYYY-MM" text for ledger and an empty string for list and ubl.
            const QList<IssuedDocument> documents = read(folder, month);
            if (command == QStringLiteral("list"))
                return listing(documents);
            if (command == QStringLiteral("ubl"))
                return ubl(o, documents);
            // Only ledger can reach this point, because the command word was checked against the
            // list above.
            return ledger(o, documents);
        };
        const QByteArray bytes = produce();

        // Without -o the bytes become result.out. With -o they are handed to replaceExportedFile,
        // and result.out stays empty.
        if (o.outFile.isEmpty())
            result.out = bytes;
        else
            replaceExportedFile(o.outFile, bytes);
    } catch (const UsageError& e) {
        // The derived errors are caught before AppError. If the AppError clause came first, usage
        // and tamper errors would exit with status 1.
        result.status = 2;
        result.err = e.message() + u'\n';
    } catch (const TamperedRecord& e) {
        result.status = 3;
        result.err = e.message() + u'\n';
    } catch (const AppError& e) {
        // Exceptions that are not AppError are not caught here and leave run.
        result.status = 1;
        result.err = e.message() + u'\n';
    }
    return result;
}

}  // namespace ExportCommand
