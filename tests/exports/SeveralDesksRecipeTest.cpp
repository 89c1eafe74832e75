// The README's set-up of several desks on one server, run as the README writes it on the test
// server: its SQL through psql, its copy-to-server command and its "server.txt" lines with only
// the server's address changed (the test server is a Unix socket, where libpq leaves TLS aside).

#include "cli/ExportCommand.h"
#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/exports/RecordDocuments.h"
#include "core/record/NumberCommit.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "core/registers/ServerSetting.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// The indented blocks of the README's section on several desks, in order, each as its lines.
QList<QStringList> recipeBlocks() {
    QFile readme(QStringLiteral(QM_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read README.md");
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("## Several desks"));
    const qsizetype to = text.indexOf(QStringLiteral("\n#"), from + 1);
    if (from < 0 || to < 0)
        throw std::runtime_error("README.md has no section on several desks");
    QList<QStringList> blocks;
    bool inBlock = false;
    for (const QString& line : text.mid(from, to - from).split(u'\n')) {
        const bool code = line.startsWith(QStringLiteral("    "));
        if (code && !inBlock)
            blocks.append(QStringList());
        if (code)
            blocks.last() << line.mid(4);
        inBlock = code;
    }
    return blocks;
}

// The words of a shell command line, a word in single quotes kept whole.
QStringList shellWords(const QString& line) {
    static const QRegularExpression word(QStringLiteral("'([^']*)'|(\\S+)"));
    QStringList words;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words << (m.hasCaptured(1) ? m.captured(1) : m.captured(2));
    }
    return words;
}

// `line` with the host the README names made the test server's.
QString onTestServer(QString line) {
    const QString host =
        ServerSetting::parse(testServerConnectionString(), "test").option(QStringLiteral("host"));
    return line.replace(QStringLiteral("host=server.firm.lan"), QStringLiteral("host=") + host);
}

// Runs SQL as the server's administrator through psql, stopping at the first error.
void psql(const QString& sql) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("psql"),
                  {testServerConnectionString(), QStringLiteral("-v"),
                   QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-q")});
    process.write(sql.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error("psql failed: " + process.readAll().toStdString());
}

const char* const kCleanUp =
    "DROP DATABASE IF EXISTS quillmar WITH (FORCE);\n"
    "DROP ROLE IF EXISTS deska, deskb, quillmar_firm;\n";

// What one desk does in a day: every register opened, goods taken into the document, a grid edit
// stored, a number issued and the record listed. Returns the number issued.
QString workAtDesk(const QString& startFolder) {
    for (const Registers::Info& r : Registers::all()) {
        RegisterTable table;
        table.open(QDir(startFolder).filePath("DB"), r.fileName);
        EXPECT_TRUE(table.isOpen()) << r.fileName.toStdString();
    }
    InvoiceRun run{startFolder};
    run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
    BuildCaptionRows(run.table(), run.table().currencyCode);
    SetVatRate(run.table(), "20");
    ScriptedDialogs dialogs;
    {
        RegisterTable goods;
        goods.open(run.registerFolder(), "stock.db");
        dialogs.expectInput("1");
        TakeRecord(Registers::Id::Goods, goods, {}, run, dialogs);
    }
    {
        RegisterTable customers;
        customers.open(run.registerFolder(), "customer.db");
        customers.setText("Адрес", "Адрес от " + QDir(startFolder).dirName());
        customers.post();
    }
    ComposeDocument(run, "14.03.2007", dialogs);
    CommitNumber(run, {}, {}, dialogs);
    const ExportCommand::Result listed =
        ExportCommand::run({"list", "--folder", startFolder}, &RecordedDocuments, startFolder);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(listed.out).contains(run.issuedNumber()))
        << listed.out.toStdString();
    return run.issuedNumber();
}

TEST(SeveralDesksRecipe, TwoLoginsSetUpAsTheReadmeSaysShareTheFirm) {
    const QList<QStringList> blocks = recipeBlocks();
    ASSERT_EQ(blocks.size(), 5);
    const QString sql = blocks[0].join(u'\n') + u'\n';
    const QStringList hba = blocks[1].join(u' ').split(u' ', Qt::SkipEmptyParts);
    const QStringList pgpass = blocks[2].join(QString()).split(u':');
    const QStringList command = shellWords(blocks[3].join(u' '));
    const QString otherDesk = blocks[4].join(u' ');

    // The lines for the server's files name the database and the logins the SQL makes.
    ASSERT_EQ(hba.size(), 5);
    EXPECT_EQ(hba.mid(0, 3), (QStringList{"hostssl", "quillmar", "+quillmar_firm"}));
    EXPECT_TRUE(sql.contains("CREATE ROLE quillmar_firm NOLOGIN;"));
    ASSERT_EQ(pgpass.size(), 5);
    EXPECT_EQ(pgpass.mid(2, 2), (QStringList{"quillmar", "deska"}));

    psql(kCleanUp);
    psql(sql);
    struct CleanUp {
        ~CleanUp() {
            try {
                psql(kCleanUp);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    } cleanUp;

    // The first desk moves its firm with the README's command.
    StartFolder first{StartFolder::Engine::Files};
    first.addCustomer("Алфа Трейд ЕООД", "BG123456789", "София");
    first.addGoods("1001", "Тонер касета", "бр.", "12", "37.50");
    ASSERT_EQ(command.value(0), "quillmar-export");
    QStringList arguments;
    for (const QString& word : command.mid(1))
        arguments << (word == u"START" ? first.path() : onTestServer(word));
    const ExportCommand::Result moved =
        ExportCommand::run(arguments, &RecordedDocuments, first.path());
    ASSERT_EQ(moved.status, 0) << moved.err.toStdString();

    // The second desk gets the README's line in its "server.txt".
    TempFolder second;
    second.write("server.txt", onTestServer(otherDesk).toUtf8() + '\n');
    QDir(second.path()).mkdir("DB");
    EXPECT_TRUE(otherDesk.contains("user=deskb")) << otherDesk.toStdString();

    EXPECT_EQ(workAtDesk(first.path()), "0000000001");
    EXPECT_EQ(workAtDesk(second.path()), "0000000002");
    EXPECT_EQ(workAtDesk(first.path()), "0000000003");

    // Both desks worked on the one firm, each under its own login.
    QProcess check;
    check.start("psql", {onTestServer("host=server.firm.lan dbname=quillmar user=deskb"), "-Atc",
                         "SELECT \"К-во\" FROM stock; SELECT \"Адрес\" FROM customer; "
                         "SELECT count(*) FROM documents"});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"9", "Адрес от " + QDir(first.path()).dirName(), "3"}))
        << check.readAllStandardError().toStdString();
    // The second desk made no register files of its own.
    EXPECT_EQ(QDir(second.file("DB")).entryList(QDir::Files), QStringList());
}

}  // namespace
