/*
 * Front end of the export tool. run parses the arguments with QCommandLineParser into Options and
 * prints help when asked or when nothing is given. It hands backup, restore and check to
 * BackupCommand; any other first word is looked up in a static table of commands. Each entry first
 * checks its arguments, so a wrong command line fails before the record is read, then makes the
 * output bytes from a Context holding the options, the folder, the reader and today's date. The
 * bytes go to standard output or replace the -o file. Exceptions become exit statuses 2, 3 or 1.
 */
#include "cli/ExportCommand.h"

#include "core/platform/StartFolder.h"

#include "cli/BackupCommand.h"
#include "cli/UsageError.h"
#include "core/exports/CopyFromServer.h"
#include "core/exports/CopyToServer.h"
#include "core/exports/EInvoiceData.h"
#include "core/exports/OutputText.h"
#include "core/exports/PaymentCommands.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/SalesLedger.h"
#include "core/exports/SalesLedgerFile.h"
#include "core/exports/SalesReports.h"
#include "core/exports/UblInvoice.h"
#include "core/invoice/Amount.h"
#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocument.h"
#include "core/registers/ServerSetting.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace ExportCommand {

namespace {

using F = DocumentField;

// Everything parsed from one command line: positional[0] is the command word, and the later
// entries are its operands.
struct Options {
    QStringList positional;
    QString folder;
    QString outFile;
    bool proforma = false;
    bool peppol = false;
    // Set only when --firm was given and parsed as a whole number of at least 1.
    std::optional<int> firm;
    bool help = false;
    QString customer;
    bool overdue = false;
    QString date;
    QString way;
    QString server;  // the server a restored archive may move the desk onto, as it names it
    QString head;    // a link of the chain kept elsewhere, for verify
    bool allowOlder = false;
    QStringList given;  // the options as the parser names them, in the order given
    // The raw arguments, kept so that an error message can quote an option as it was typed.
    QStringList arguments;
};

// The options' words, and which of them take a value.
struct OptionWords {
    // help and output also have the short forms -h and -o. Options built with a value name (DIR,
    // FILE, N...) take a value; the others are flags.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption folder{QStringLiteral("folder"), QString(), QStringLiteral("DIR")};
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("FILE")};
    QCommandLineOption customer{QStringLiteral("customer"), QString(), QStringLiteral("TEXT")};
    QCommandLineOption overdue{QStringLiteral("overdue")};
    QCommandLineOption date{QStringLiteral("date"), QString(), QStringLiteral("DATE")};
    QCommandLineOption way{QStringLiteral("way"), QString(), QStringLiteral("WAY")};
    QCommandLineOption proforma{QStringLiteral("proforma")};
    QCommandLineOption peppol{QStringLiteral("peppol")};
    QCommandLineOption firm{QStringLiteral("firm"), QString(), QStringLiteral("N")};
    QCommandLineOption server{QStringLiteral("server"), QString(), QStringLiteral("SERVER")};
    QCommandLineOption head{QStringLiteral("head"), QString(), QStringLiteral("HASH")};
    QCommandLineOption allowOlder{QStringLiteral("allow-older")};

    // Every option the parser accepts; any option not in this list is reported as unknown.
    QList<QCommandLineOption> all() const {
        return {help,     folder, output, customer, overdue, date,      way,
                proforma, peppol, firm,   server,   head,    allowOlder};
    }
};

// The argument as it was written for an option the parser names without its dashes.
QString writtenAs(const QStringList& args, const QString& name) {
    // Cuts any =value and the leading dashes off each argument, then returns the first whose bare
    // name matches, without the value. For the name "foldr" from "--foldr=x" this gives "--foldr".
    // A name that is never found comes back bare.
    for (const QString& a : args) {
        QString bare = a.section(u'=', 0, 0);
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (a.startsWith(u'-') && bare == name)
            return a.section(u'=', 0, 0);
    }
    return name;
}

Options parse(const QStringList& args) {
    const OptionWords words;
    QCommandLineParser parser;
    // With ParseAsLongOptions, "-folder" is read like "--folder" and not as a run of single
    // letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(words.all());
    // The program name is put in front because the parser skips the first element as the
    // executable.
    if (!parser.parse(QStringList{QStringLiteral("quillmar-export")} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            throw UsageError(
                QStringLiteral("Непозната опция \"%1\".").arg(writtenAs(args, unknown.first())));
        // The parser's one other complaint: an option that takes a value came last.
        throw UsageError(
            QStringLiteral("Опцията %1 иска стойност.").arg(args.value(args.size() - 1)));
    }
    Options o;
    // optionNames gives each option as it was written, without dashes, so -o shows as "o" and
    // --output as "output"; the backup path checks both spellings.
    o.given = parser.optionNames();
    o.arguments = args;
    o.positional = parser.positionalArguments();
    o.help = parser.isSet(words.help);
    o.folder = parser.value(words.folder);
    o.outFile = parser.value(words.output);
    o.customer = parser.value(words.customer);
    o.overdue = parser.isSet(words.overdue);
    o.date = parser.value(words.date);
    o.way = parser.value(words.way);
    o.proforma = parser.isSet(words.proforma);
    o.peppol = parser.isSet(words.peppol);
    o.server = parser.value(words.server);
    o.head = parser.value(words.head);
    o.allowOlder = parser.isSet(words.allowOlder);
    // --firm must parse as a whole number of at least 1: "0", "-2" and "x" are all usage errors
    // that quote the value.
    if (parser.isSet(words.firm)) {
        bool ok = false;
        const QString value = parser.value(words.firm);
        const int firm = value.toInt(&ok);
        if (!ok || firm < 1)
            throw UsageError(
                QStringLiteral("--firm иска номера на собствената фирма (1, 2, ...), а "
                               "не \"%1\".")
                    .arg(value));
        o.firm = firm;
    }
    return o;
}

// Trims and drops leading zeros but keeps one digit: "0000000041" and "41" both become "41", and
// "000" becomes "0". ubl compares numbers in this form.
QString digitsOnly(const QString& number) {
    QString n = number.trimmed();
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n;
}

QByteArray listing(QList<IssuedDocument> documents) {
    // Newest first: a later issue date sorts before an earlier one, and on the same date the
    // greater number comes first. Numbers compare as text. The sort is stable, so documents that
    // tie keep the record's order.
    std::stable_sort(documents.begin(), documents.end(),
                     [](const IssuedDocument& a, const IssuedDocument& b) {
                         if (a.issueDate != b.issueDate)
                             return a.issueDate > b.issueDate;
                         return a.number > b.number;
                     });
    QStringList lines{QStringLiteral("Номер\tДата\tВид\tФирма\tПолучател\tЗа плащане\tВалута")};
    for (const IssuedDocument& d : documents) {
        const InvoiceFacts& facts = d.document.facts;
        const InvoiceTotals& t = facts.totals;
        // When the record could not read the payable total in home currency, that field's raw text
        // is shown, trimmed, in place of a formatted amount.
        const bool unreadable = facts.unreadableTotal && facts.unreadableField == F::PayableHome;
        const QString payable =
            unreadable ? facts.unreadableTotal->trimmed() : t.text(t.payableHome);
        const QString currency = IsoCurrency(d.homeCurrency);
        QStringList cells{d.number,
                          d.issueDate.toString(QStringLiteral("dd.MM.yyyy")),
                          DocumentRecord::kindText(d.kind),
                          QString::number(d.firmRecNo),
                          facts.buyer.name.simplified(),
                          payable,
                          currency};
        // The record's texts may hold anything; the terminal gets none of it as a command.
        for (QString& cell : cells)
            cell = OutputText::terminalText(cell);
        lines << cells.join(u'\t');
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

void checkUblArguments(const Options& o) {
    // Exactly the command and one number of 1 to 20 digits are allowed. Finding the document
    // happens later, in ubl, after the record is read.
    if (o.positional.size() != 2)
        throw UsageError(
            QStringLiteral("Командата ubl иска номера на документа: "
                           "quillmar-export ubl НОМЕР [--peppol] [--proforma] [--firm N]"));
    const QString wanted = o.positional[1];
    static const QRegularExpression digits(QStringLiteral("^\\d{1,20}$"));
    if (!digits.match(wanted).hasMatch())
        throw UsageError(
            QStringLiteral("\"%1\" не е номер на документ: очакват се само цифри.").arg(wanted));
}

QByteArray ubl(const Options& o, const QList<IssuedDocument>& documents) {
    const QString wanted = o.positional[1];
    const auto series =
        o.proforma ? IssuedDocument::Series::Proforma : IssuedDocument::Series::Invoice;
    // Collects every match rather than the first, because without --firm one number may have been
    // issued by several own firms. No match is an AppError (status 1), naming the firm when one
    // was given. More than one is a usage error (status 2) listing the firms.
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
    // --peppol selects the Peppol profile; without it the document is made under EN 16931.
    return UblInvoiceXml(*found.first(),
                         o.peppol ? EInvoiceData::Profile::Peppol : EInvoiceData::Profile::En16931);
}

// The year and month of "ledger YYYY-MM" and "nap YYYY-MM".
std::pair<int, int> ledgerMonth(const Options& o) {
    // Both the shape and the range are checked: "2007-03" gives {2007, 3}, while "2007-13",
    // "2007-3" or an extra operand is a usage error. A missing operand does not match, so the
    // month is 0 and the check fails.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(o.positional.value(1));
    const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (o.positional.size() != 2 || month < 1 || month > 12)
        throw UsageError(QStringLiteral("Месецът се пише ГГГГ-ММ, например 2007-03, а не \"%1\".")
                             .arg(o.positional.value(1)));
    return {m.captured(1).toInt(), month};
}

QByteArray ledger(const Options& o, const QList<IssuedDocument>& documents) {
    const auto [year, month] = ledgerMonth(o);
    return SalesLedgerCsv(documents, year, month);
}

QByteArray napLedger(const Options& o, const QList<IssuedDocument>& documents) {
    const auto [year, month] = ledgerMonth(o);
    // Without --firm, 0 is passed as the firm to SalesLedgerTxt.
    return SalesLedgerTxt(documents, year, month, o.firm.value_or(0));
}

// "report TABLE YYYY [--firm N]": the table's name and the year.
std::pair<QString, int> reportArguments(const Options& o) {
    const QString table = o.positional.value(1);
    static const QRegularExpression form(QStringLiteral("^\\d{4}$"));
    // Exactly a table and a year are required. The table must be one of SalesReports::tableNames
    // and the year must have four digits. The usage message lists the table names joined by "|".
    if (o.positional.size() != 3 || !SalesReports::tableNames().contains(table) ||
        !form.match(o.positional.value(2)).hasMatch())
        throw UsageError(QStringLiteral("Справката се иска така: quillmar-export report %1 ГГГГ "
                                        "[--firm N]")
                             .arg(SalesReports::tableNames().join(u'|')));
    return {table, o.positional.value(2).toInt()};
}


void checkCopyArguments(const Options& o) {
    const QString command = o.positional.value(0);
    if (o.positional.size() != 2)
        throw UsageError(QStringLiteral("Командата %1 иска низа за връзка със сървъра: "
                                        "quillmar-export %1 [--folder ПАПКА] 'host=... "
                                        "dbname=... user=...'")
                             .arg(command));
    try {
        // The connection string is parsed here only so that a bad one is refused early. The
        // parser's AppError is turned into a UsageError, so the tool exits with 2 instead of 1.
        ServerSetting::parse(o.positional[1], QStringLiteral("командата %1").arg(command));
    } catch (const AppError& e) {
        throw UsageError(e.message());
    }
}

void checkVerifyArguments(const Options& o) {
    // \A and \z anchor the whole string, so uppercase hex or a trailing newline is refused. --head
    // itself is optional.
    static const QRegularExpression hash(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    if (o.positional.size() != 1)
        throw UsageError(QStringLiteral("Командата verify не иска други аргументи."));
    if (!o.head.isEmpty() && !hash.match(o.head).hasMatch())
        throw UsageError(
            QStringLiteral("--head иска звено на веригата: 64 знака от 0-9 и a-f, "
                           "както verify и check го показват."));
}

QByteArray verifyReport(const QString& folder, const QString& keptHead) {
    const RecordChain::Verdict v = VerifiedRecord(folder, keptHead);
    // A broken chain throws RecordChain::Broken, which run turns into exit status 3.
    if (!v.intact)
        throw RecordChain::Broken(RecordChain::brokenText(v));
    // Anyone who can write the record can compute a whole new chain over changed documents:
    // only a head kept elsewhere tells that this one is not such a chain.
    if (!keptHead.isEmpty() && !v.extendsKeptHead)
        throw RecordChain::Broken(
            QStringLiteral("Веригата на записа не минава през звеното %1: записът не продължава "
                           "веригата, от която е взето то. Или звеното не е от този запис, или "
                           "записът е съставен наново извън програмата.")
                .arg(keptHead));
    // The noun agrees with the count: exactly 1 takes the singular, any other count the plural. An
    // empty head is shown as a placeholder. A line about the kept head is added only when --head
    // was given.
    return (QStringLiteral("Записът на издадените документи е такъв, какъвто е издаден: %1 %2. "
                           "Последното звено на веригата: %3\n")
                .arg(v.links)
                .arg(v.links == 1 ? QStringLiteral("документ") : QStringLiteral("документа"),
                     v.head.isEmpty() ? QStringLiteral("(няма)") : v.head) +
            (keptHead.isEmpty()
                 ? QString()
                 : QStringLiteral("Записът продължава веригата през звеното %1.\n").arg(keptHead)))
        .toUtf8();
}

// The document a command names by its number: digits only.
PaymentCommands::Named namedDocument(const Options& o, const QString& usage) {
    // Needs the command and a first operand of 1 to 20 digits; it leaves the count of further
    // operands to its callers. The --firm and --proforma values travel with the number.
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

const QString kUnpayUsage = QStringLiteral(
    "Командата unpay иска номера на фактурата, сумата и датата на плащането, което сторнира: "
    "quillmar-export unpay НОМЕР СУМА --date ГГГГ-ММ-ДД [--firm N]");

PayArguments payArguments(const Options& o) {
    // The usage text depends on the command word, so both pay and unpay report their own synopsis.
    const QString& usage =
        o.positional.value(0) == QStringLiteral("unpay") ? kUnpayUsage : kPayUsage;
    // pay and unpay take exactly a number and an amount, and --proforma is refused.
    if (o.positional.size() != 3 || o.proforma)
        throw UsageError(usage);
    // The amount must parse as an Amount such as 120.50, yet the text as typed is what gets passed
    // on.
    const std::optional<Amount> amount = Amount::parse(o.positional[2]);
    if (!amount)
        throw UsageError(QStringLiteral("\"%1\" не е сума: пише се с точка, например 120.50.")
                             .arg(o.positional[2]));
    // --date must be exactly yyyy-MM-dd. When it is absent its value is an empty string, which
    // gives an invalid date, so the option is required in effect.
    const QDate paidOn = QDate::fromString(o.date, QStringLiteral("yyyy-MM-dd"));
    if (!paidOn.isValid())
        throw UsageError(
            QStringLiteral("Датата на плащането се пише --date ГГГГ-ММ-ДД, например 2026-12-14, "
                           "а не \"%1\".")
                .arg(o.date));
    return {namedDocument(o, usage), o.positional[2], paidOn};
}

const QString kPdfUsage = QStringLiteral(
    "Командата pdf иска номера на документа и файла: quillmar-export pdf НОМЕР -o ФАЙЛ "
    "[--proforma] [--firm N]");

// namedDocument checks the number first. Then exactly two positionals and a non-empty -o are
// required, so the PDF's bytes are only ever written to a file.
void checkPdfArguments(const Options& o) {
    namedDocument(o, kPdfUsage);
    if (o.positional.size() != 2 || o.outFile.isEmpty())
        throw UsageError(kPdfUsage);
}

// One line per copied register, with the singular for exactly one record, then the count of issued
// documents. A closing paragraph names the server setting file, the DB folder left behind and its
// moved mark.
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

QString helpText() {
    return QStringLiteral(
        "Употреба:\n"
        "  quillmar-export list [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      списък на издадените документи, най-новите първи (разделени с табулация)\n"
        "  quillmar-export ubl НОМЕР [--peppol] [--proforma] [--firm N] [--folder ПАПКА] "
        "[-o ФАЙЛ]\n"
        "      е-фактура (UBL 2.1, EN 16931) на издадения документ с този номер;\n"
        "      --peppol: фактура по Peppol BIS Billing 3.0 (с електронните адреси на страните\n"
        "      и референцията на получателя);\n"
        "      --proforma: номер от брояча на проформите; --firm N: собствената фирма N\n"
        "  quillmar-export ledger ГГГГ-ММ [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      дневник на продажбите за месеца (CSV, UTF-8)\n"
        "  quillmar-export nap ГГГГ-ММ [--firm N] [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      дневникът на продажбите за справка-декларацията по ЗДДС: файлът PRODAGBI.TXT\n"
        "      (Windows-1251, записи с фиксирана ширина), в лева до декември 2025 г., в евро\n"
        "      от 2026 г.; --firm N: собствената фирма N, когато месецът има няколко\n"
        "  quillmar-export report months|customers|rates|ages ГГГГ [--firm N] [--folder ПАПКА]\n"
        "                         [-o ФАЙЛ]\n"
        "      справка за годината на собствената фирма N (по подразбиране 1), CSV: продажби\n"
        "      по месеци, по клиенти (десетте най-големи и останалите), ДДС по ставки,\n"
        "      дължимото по просрочие (към днешна дата)\n"
        "  quillmar-export verify [--head ЗВЕНО] [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      проверява веригата на записа: дали всеки издаден документ е такъв, какъвто е\n"
        "      издаден; назовава първия, който не е; с --head: и дали записът продължава\n"
        "      звеното, пазено другаде (в описа на резервно копие, на хартия)\n"
        "  quillmar-export owed [--customer ТЕКСТ] [--overdue] [--folder ПАПКА] [-o ФАЙЛ]\n"
        "      неплатените фактури (CSV, UTF-8): дължимото след плащанията и известията,\n"
        "      падежът и състоянието; --customer: получателите, чието име съдържа текста;\n"
        "      --overdue: само просрочените\n"
        "  quillmar-export pay НОМЕР СУМА --date ГГГГ-ММ-ДД [--way НАЧИН] [--firm N]\n"
        "      записва плащане по фактурата (в нейната валута); повече от дължимото или\n"
        "      дата в бъдещето се отказват\n"
        "  quillmar-export unpay НОМЕР СУМА --date ГГГГ-ММ-ДД [--firm N]\n"
        "      сторнира сгрешено плащане по фактурата с тази сума и дата: записва ред с\n"
        "      обратната сума с днешна дата\n"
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

// The default start folder is whatever userDataFolder returns.
QString defaultStartFolder() {
    return userDataFolder();
}

namespace {

// Text for a terminal, as OutputText::terminalLines() makes it; a byte order mark in front
// (a CSV's) stays.
QByteArray terminalBytes(const QByteArray& text) {
    // A UTF-8 byte order mark is cut off before the text is cleaned and put back in front of it,
    // so a CSV keeps its mark while the rest becomes terminal-safe lines.
    const QByteArray mark("\xEF\xBB\xBF");
    const bool marked = text.startsWith(mark);
    return (marked ? mark : QByteArray()) +
           OutputText::terminalLines(QString::fromUtf8(marked ? text.mid(mark.size()) : text))
               .toUtf8();
}

// What a command works on once its arguments are checked.
struct Context {
    // o and read are references, which is why a Context is built inside run and used only for one
    // make call.
    const Options& o;
    QString folder;
    const RecordReader& read;
    QDate today;
};

// One command: what it checks of its arguments before anything is read, and what it makes.
struct Command {
    QString name;
    // Runs before the record is read and throws UsageError for a wrong command line; it returns
    // nothing.
    std::function<void(const Options&)> check;
    std::function<QByteArray(const Context&)> make;
};

// The command word alone; the message quotes that word.
void noOtherArguments(const Options& o) {
    if (o.positional.size() != 1)
        throw UsageError(
            QStringLiteral("Командата %1 не иска други аргументи.").arg(o.positional.value(0)));
}

// --firm defaults to 1 for reports, and today's date goes to the report so the ages are counted
// from it.
QByteArray report(const Context& c) {
    const auto [table, year] = reportArguments(c.o);
    return SalesReports::csv(SalesReports::ofRecord(c.folder, year, c.o.firm.value_or(1), c.today),
                             table);
}

// Only pay passes --way, which may be empty; unpay also receives today's date, on which its
// reversing row is dated.
QByteArray payOrUnpay(const Context& c) {
    const PayArguments a = payArguments(c.o);
    if (c.o.positional.value(0) == QStringLiteral("unpay"))
        return PaymentCommands::unpay(c.folder, a.invoice, a.amount, a.paidOn, c.today);
    return PaymentCommands::pay(c.folder, a.invoice, a.amount, a.paidOn, c.o.way, c.today);
}

// Built once, on first use. Each check calls the same argument helper that its make uses later and
// discards the result, so errors surface before anything is read. ledger's check does this by
// running the CSV builder on an empty list. list and ubl pass an empty second argument to the
// reader. ledger and nap pass their month operand.
const QList<Command>& commands() {
    static const QList<Command> all{
        {QStringLiteral("list"), noOtherArguments,
         [](const Context& c) { return listing(c.read(c.folder, QString())); }},
        {QStringLiteral("ubl"), checkUblArguments,
         [](const Context& c) { return ubl(c.o, c.read(c.folder, QString())); }},
        {QStringLiteral("ledger"), [](const Options& o) { ledger(o, {}); },
         [](const Context& c) { return ledger(c.o, c.read(c.folder, c.o.positional[1])); }},
        {QStringLiteral("nap"), [](const Options& o) { ledgerMonth(o); },
         [](const Context& c) { return napLedger(c.o, c.read(c.folder, c.o.positional[1])); }},
        {QStringLiteral("report"), [](const Options& o) { reportArguments(o); }, report},
        {QStringLiteral("copy-to-server"), checkCopyArguments,
         [](const Context& c) {
             return copyReport(c.folder, CopyToServer(c.folder, c.o.positional[1]));
         }},
        {QStringLiteral("copy-from-server"), checkCopyArguments,
         [](const Context& c) {
             // CopyFromServer returns the server's name, which the message shows beside the DB
             // folder now in use.
             return QStringLiteral(
                        "Фирмата от сървъра %1 е върната в \"%2\": тази начална "
                        "папка работи с файловете си.\n")
                 .arg(CopyFromServer(c.folder, c.o.positional[1]),
                      QDir::toNativeSeparators(QDir(c.folder).filePath(QStringLiteral("DB"))))
                 .toUtf8();
         }},
        {QStringLiteral("verify"), checkVerifyArguments,
         [](const Context& c) { return verifyReport(c.folder, c.o.head); }},
        {QStringLiteral("owed"), noOtherArguments,
         [](const Context& c) {
             return PaymentCommands::owedCsv(c.folder, c.o.customer, c.o.overdue, c.today);
         }},
        {QStringLiteral("pay"), [](const Options& o) { payArguments(o); }, payOrUnpay},
        {QStringLiteral("unpay"), [](const Options& o) { payArguments(o); }, payOrUnpay},
        {QStringLiteral("pdf"), checkPdfArguments,
         [](const Context& c) {
             return PaymentCommands::storedPdf(c.folder, namedDocument(c.o, kPdfUsage));
         }},
    };
    return all;
}

}  // namespace

Result run(const QStringList& arguments, const RecordReader& read, const QString& defaultFolder,
           const QDate& today) {
    Result result;
    try {
        const Options o = parse(arguments);
        // With no arguments at all, the help goes to the error text with status 2, as for a usage
        // error; --help puts it on the output with status 0.
        if (o.help || arguments.isEmpty()) {
            const QString help = helpText() + BackupCommand::helpText();
            if (o.help)
                result.out = help.toUtf8();
            else
                result.err = help;
            result.status = o.help ? 0 : 2;
            return result;
        }
        const QString name = o.positional.value(0);
        // --folder overrides the default folder that the caller supplies.
        const QString folder = o.folder.isEmpty() ? defaultFolder : o.folder;
        // The backup commands are dispatched before the table. Of all the options given they
        // accept only --folder, -o/--output, --server and --allow-older; any other is reported as
        // unknown even though the parser knows it.
        if (BackupCommand::isCommand(name)) {
            // The backup commands take the folder, the archive's file and the restore's leave
            // to step counters back, nothing else.
            for (const QString& option : o.given)
                if (!QStringList{QStringLiteral("folder"), QStringLiteral("o"),
                                 QStringLiteral("output"), QStringLiteral("server"),
                                 QStringLiteral("allow-older")}
                         .contains(option))
                    throw UsageError(QStringLiteral("Непозната опция \"%1\".")
                                         .arg(writtenAs(o.arguments, option)));
            result = BackupCommand::run(name, o.positional.mid(1), o.outFile, folder, o.server,
                                        o.allowOlder);
            // BackupCommand writes the archive itself, so on this path -o never reaches
            // replaceExportedFile and the text goes through terminalBytes. This return also skips
            // the error cleaning at the end.
            result.out = terminalBytes(result.out);
            return result;
        }
        // Outside the backup commands --allow-older is refused at once.
        if (o.allowOlder)
            throw UsageError(QStringLiteral("Опцията --allow-older е само за командата restore."));
        const auto command = std::find_if(commands().begin(), commands().end(),
                                          [&](const Command& c) { return c.name == name; });
        if (command == commands().end())
            throw UsageError(QStringLiteral("Непозната команда \"%1\"; вижте quillmar-export "
                                            "--help.")
                                 .arg(name));
        // A wrong command line is told before the record is read.
        command->check(o);
        // make runs only after check has passed; the Context's references stay valid for the call.
        const QByteArray bytes = command->make({o, folder, read, today});
        // A PDF, an XML or the revenue agency's Windows-1251 ledger file goes out as its bytes;
        // every other output is lines for a terminal.
        const bool fileBytes = name == QStringLiteral("pdf") || name == QStringLiteral("ubl") ||
                               name == QStringLiteral("nap");
        // With -o the bytes replace the file unchanged, without terminal cleaning, whatever the
        // command. Without it only pdf, ubl and nap go out raw.
        if (o.outFile.isEmpty())
            result.out = fileBytes ? bytes : terminalBytes(bytes);
        else
            replaceExportedFile(o.outFile, bytes);
    } catch (const UsageError& e) {
        // UsageError and RecordChain::Broken are caught before AppError, so they keep exit
        // statuses 2 and 3, and anything else the AppError handler takes ends with 1.
        result.status = 2;
        result.err = e.message() + u'\n';
    } catch (const RecordChain::Broken& e) {
        result.status = 3;
        result.err = e.message() + u'\n';
    } catch (const AppError& e) {
        result.status = 1;
        result.err = e.message() + u'\n';
    }
    // Cleans the error text of every path that reaches the end; the help and backup paths return
    // earlier.
    result.err = OutputText::terminalLines(result.err);
    return result;
}

}  // namespace ExportCommand
