// Backups of a start folder: what a round trip gives back, what a restore refuses with nothing
// changed, the command line, and the automatic backup's count.

#include "cli/ExportCommand.h"
#include "core/document/InvoiceRun.h"
#include "core/exports/AutoBackup.h"
#include "core/exports/Backup.h"
#include "core/exports/BackupArchive.h"
#include "core/exports/BackupCheck.h"
#include "core/exports/BackupRestore.h"
#include "core/exports/BackupRetention.h"
#include "core/platform/AppError.h"
#include "core/platform/FileSync.h"
#include "core/platform/StartFolderLock.h"
#include "core/record/DocumentRecord.h"
#include "core/record/NumberCommit.h"
#include "core/registers/ScanRows.h"
#include "registers/StartFolder.h"
#include "support/FileBytes.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <functional>

namespace {

using F = DocumentField;

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file under `folder` with its bytes, by its path inside the folder.
QMap<QString, QByteArray> treeBytes(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

void editManifest(const QString& folder, const std::function<void(QJsonObject&)>& edit);

// Unpacks `archive`, lets `change` alter the unpacked files, and packs them again into `out`
// in the archive's own order with the manifest last, as a tampered or foreign copy would be.
// With `rehash` the manifest gets the changed files' sums, as a careful forger would write it.
void repack(const QString& archive, const QString& out,
            const std::function<void(const QString& folder)>& change, bool rehash = false) {
    TempFolder unpacked;
    const BackupManifest manifest = BackupManifest::fromJson(
        *BackupArchive::readMember(archive, BackupManifest::kMemberName, 1 << 20));
    QMap<QString, qint64> declared{
        {BackupManifest::kMemberName,
         BackupArchive::readMember(archive, BackupManifest::kMemberName, 1 << 20)->size()}};
    for (const BackupManifest::Member& m : manifest.members)
        declared.insert(m.name, m.size);
    BackupArchive::unpack(archive, unpacked.path(), declared);
    change(unpacked.path());
    if (rehash)
        editManifest(unpacked.path(), [&](QJsonObject& m) {
            QJsonArray members = m["members"].toArray();
            for (qsizetype i = 0; i < members.size(); ++i) {
                QJsonObject member = members[i].toObject();
                const QByteArray bytes = fileBytes(unpacked.file(member["name"].toString()));
                member["sha256"] = QString::fromLatin1(
                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
                member["size"] = bytes.size();
                members[i] = member;
            }
            m["members"] = members;
        });
    BackupArchive::Writer writer(out);
    for (const QString& name : treeBytes(unpacked.path()).keys())
        if (name != BackupManifest::kMemberName)
            writer.addFile(name, unpacked.file(name));
    writer.addFile(BackupManifest::kMemberName, unpacked.file(BackupManifest::kMemberName));
    writer.commit();
}

void editManifest(const QString& folder, const std::function<void(QJsonObject&)>& edit) {
    const QString path = QDir(folder).filePath(BackupManifest::kMemberName);
    QJsonObject root = QJsonDocument::fromJson(fileBytes(path)).object();
    edit(root);
    writeBytes(path, QJsonDocument(root).toJson());
}

// Puts `bytes` into the unpacked archive `folder` as the member `name`, listed in its manifest
// (the sum and size written by repack's rehash).
void addMember(const QString& folder, const QString& name, const QByteArray& bytes) {
    writeBytes(QDir(folder).filePath(name), bytes);
    editManifest(folder, [&](QJsonObject& m) {
        QJsonArray members = m["members"].toArray();
        members.append(QJsonObject{{"name", name}, {"sha256", ""}, {"size", 0}});
        m["members"] = members;
    });
}

// Runs `statements` on the SQLite file `path`, as another tool can.
void changeFile(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "forge");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase("forge");
}

class BackupTest : public ::testing::Test {
protected:
    BackupTest() {
        start.addCustomer("Алфа Трейд ЕООД", "BG123456789", "София");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"ДОСТАВЧИК\" = 'Тобрел ООД' WHERE rowid = 1");
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        writeBytes(QDir(start.path()).filePath("Emem.txt"), "20\nФАКТУРА / INVOICE\n");
    }
    QString counter() const {
        return start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\" WHERE rowid = 1").value(0);
    }
    // Issues the next invoice as the print does, with its picture and PDF.
    void issue(const QString& customer) {
        const QString number =
            QStringLiteral("%1").arg(counter().toLongLong() + 1, 10, 10, QChar(u'0'));
        Document& d = run.document();
        d = Document();
        d.number = number;
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::PayableHome, "45.00");
        d.markAmounts("EUR", "BGN");
        run.startNewDocument(counter());
        const QString name = "EInvFirm1_" + number + "_";
        CommitNumber(run, name + ".bmp", name + ".pdf", dialogs, [&] {
            writeBytes(QDir(start.dbFolder()).filePath(name + ".bmp"), "BM" + number.toUtf8());
            writeBytes(QDir(start.dbFolder()).filePath(name + ".pdf"), "%PDF" + number.toUtf8());
        });
    }
    qint64 recordCount(const QString& dbFolder) const {
        qint64 n = 0;
        DocumentRecord(dbFolder).scan("SELECT count(*) FROM documents",
                                      [&](const ScanRow& row) { n = row.integer(0); });
        return n;
    }
    // A backup of the folder with three invoices, in a folder of its own.
    QString backupOfThree() {
        for (const char* customer : {"Алфа", "Бета", "Гама"})
            issue(customer);
        const QString archive = archives.file("three.zip");
        makeBackup(folders, archive);
        return archive;
    }

    StartFolder start{StartFolder::Engine::Files};
    InvoiceRun run{start.path()};
    BackupFolders folders{start.path(), start.dbFolder()};
    TempFolder archives;
    ScriptedDialogs dialogs;  // the issues ask nothing
};

TEST_F(BackupTest, ARestoreGivesBackTheRegistersRecordSettingsAndPicturesAndKeepsTheOldSetAside) {
    const QString archive = backupOfThree();
    const QMap<QString, QByteArray> before = treeBytes(start.path());

    const BackupManifest m = checkBackup(archive);
    EXPECT_EQ(m.firmName, "Тобрел ООД");
    EXPECT_EQ(m.record, (QList<BackupManifest::RecordCount>{{1, "invoice", 3, 3}}));
    QStringList names;
    for (const BackupManifest::Member& member : m.members)
        names << member.name;
    EXPECT_TRUE(names.contains("DB/documents.db") && names.contains("DB/Firm.db") &&
                names.contains("Emem.txt") && names.contains("pictures/EInvFirm1_0000000003_.pdf"))
        << names.join(", ").toStdString();
    EXPECT_EQ(names.size(), 6 + 1 + 6);  // five registers and the record, settings, 3 × 2 pages

    // Work goes on after the backup: a fourth invoice, changed settings.
    issue("Делта");
    writeBytes(QDir(start.path()).filePath("Emem.txt"), "9\n");
    const QMap<QString, QByteArray> later = treeBytes(start.path());

    // The archive is behind the record: without the person's word it is refused, naming the
    // number that would be issued a second time, with nothing changed.
    try {
        restoreBackup(archive, folders);
        ADD_FAILURE() << "restored without asking";
    } catch (const RestoreDeclined& e) {
        EXPECT_TRUE(
            e.message().contains("фирма 1 \"Тобрел ООД\", фактури: № 0000000004 до № "
                                 "0000000004 (сега последен № 0000000004, в архива "
                                 "0000000003)"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("Нищо не е променено.")) << e.message().toStdString();
    }
    EXPECT_EQ(treeBytes(start.path()), later);
    EXPECT_EQ(counter(), "0000000004");

    // Asked, the person reads the archive's firm, date, documents and last numbers.
    QString asked;
    const RestoredBackup r = restoreBackup(archive, folders, [&](const RestorePreview& p) {
        asked = p.text();
        EXPECT_TRUE(p.issuesNumbersAgain());
        return true;
    });
    EXPECT_TRUE(asked.contains("резервно копие на \"Тобрел ООД\" от " +
                               m.created.toString("dd.MM.yyyy HH:mm")))
        << asked.toStdString();
    EXPECT_TRUE(
        asked.contains("фирма 1 \"Тобрел ООД\", фактури: 3 документа, последен № "
                       "0000000003"))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains("ще бъдат издадени втори път")) << asked.toStdString();
    EXPECT_EQ(counter(), "0000000003");
    EXPECT_EQ(recordCount(start.dbFolder()), 3);
    EXPECT_EQ(fileBytes(QDir(start.path()).filePath("Emem.txt")), before.value("Emem.txt"));
    EXPECT_FALSE(QFile::exists(QDir(start.dbFolder()).filePath("EInvFirm1_0000000004_.bmp")));
    EXPECT_EQ(fileBytes(QDir(start.dbFolder()).filePath("EInvFirm1_0000000002_.pdf")),
              "%PDF0000000002");
    // The files the restore replaced are kept whole, so that it can be undone.
    const QMap<QString, QByteArray> aside = treeBytes(r.movedAside);
    EXPECT_EQ(aside.value("Emem.txt"), "9\n");
    EXPECT_EQ(aside.value("DB/Firm.db"), later.value("DB/Firm.db"));
    EXPECT_EQ(aside.value("pictures/EInvFirm1_0000000004_.bmp"), "BM0000000004");
    EXPECT_EQ(recordCount(QDir(r.movedAside).filePath("DB")), 4);
    // Nothing of the work is left behind: no journal, no unpacked copy.
    EXPECT_EQ(QDir(start.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Backups", "DB", "Emem.txt"}));
    // And the restored folder goes on issuing from where the backup was.
    issue("Епсилон");
    EXPECT_EQ(counter(), "0000000004");
}

// On several desks the counters are the server's: an archive of the desk's files from before
// is behind them, and a restore would take the desk off the server back to those files.
TEST_F(BackupTest, AnArchiveBehindTheServersCountersIsRefusedOnADeskOfTheServer) {
    const QString archive = backupOfThree();
    StartFolder desk{StartFolder::Engine::Server};
    desk.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000005' WHERE rowid = 1");
    const BackupFolders onServer{desk.path(), desk.dbFolder()};
    const QMap<QString, QByteArray> before = treeBytes(desk.path());
    try {
        restoreBackup(archive, onServer);
        ADD_FAILURE() << "restored without asking";
    } catch (const RestoreDeclined& e) {
        EXPECT_TRUE(e.message().contains(
            "фактури: № 0000000004 до № 0000000005 (сега последен № 0000000005, в архива "
            "0000000003)"))
            << e.message().toStdString();
    }
    EXPECT_EQ(treeBytes(desk.path()), before);
}

struct Refusal {
    const char* what;
    std::function<void(const QString& good, const QString& bad)> make;
    const char* said;
    // Refused by the zip library: its own (English) words go to the log, not to the person.
    bool byTheZipLibrary = false;
};

// The warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() { previous_ = qInstallMessageHandler(&LoggedWarnings::record); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    QStringList take() { return std::exchange(lines(), {}); }

private:
    static QStringList& lines() {
        static QStringList logged;
        return logged;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(BackupTest, ADamagedTruncatedNewerOrForeignArchiveIsRefusedNamingWhyWithNothingChanged) {
    const QString good = backupOfThree();
    const Refusal cases[] = {
        {"a member changed after the manifest was written",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 writeBytes(QDir(f).filePath("pictures/EInvFirm1_0000000002_.bmp"), "BM0000000009");
             });
         },
         "\"pictures/EInvFirm1_0000000002_.bmp\" в него е повреден (сумата SHA-256"},
        {"stored bytes damaged on the disk",
         [](const QString& g, const QString& b) {
             QByteArray bytes = fileBytes(g);
             const qsizetype at = bytes.indexOf("DB/Firm.db") + 200;
             bytes[at] = char(bytes[at] ^ 0x5a);
             writeBytes(b, bytes);
         },
         "повреден", true},
        {"truncated",
         [](const QString& g, const QString& b) { writeBytes(b, fileBytes(g).chopped(700)); },
         "е отхвърлен", true},
        {"made by a newer program",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 editManifest(f, [](QJsonObject& m) { m["version"] = "1.1"; });
             });
         },
         "по-нова версия на програмата (1.1)"},
        {"a member the manifest does not list",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 writeBytes(QDir(f).filePath("pictures/EInvFirm9_0000000001_.bmp"), "BM");
             });
         },
         "\"pictures/EInvFirm9_0000000001_.bmp\" в него не е в описа"},
        {"a member outside the folders a backup holds",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 writeBytes(QDir(f).filePath("DB/evil.sh"), "#!/bin/sh\n");
             });
         },
         "\"DB/evil.sh\" в него не е в описа"},
        {"a record that does not hold what the manifest says",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 editManifest(f, [](QJsonObject& m) {
                     m["record"] = QJsonArray{QJsonObject{
                         {"firm", 1}, {"series", "invoice"}, {"documents", 4}, {"last_number", 4}}};
                 });
             });
         },
         "не отговаря на описа"},
        {"a register that SQLite finds damaged, with its sum rewritten",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     QByteArray bytes = fileBytes(QDir(f).filePath("DB/stock.db"));
                     bytes.replace(100, 200, QByteArray(200, '\xAB'));
                     writeBytes(QDir(f).filePath("DB/stock.db"), bytes);
                 },
                 true);
         },
         "\"DB/stock.db\" в него е повреден ("},
        {"a record that lost a document's text, with its sum rewritten",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "forge");
                     db.setDatabaseName(QDir(f).filePath("DB/documents.db"));
                     ASSERT_TRUE(db.open());
                     QSqlQuery q(db);
                     ASSERT_TRUE(q.exec("DROP TRIGGER document_texts_never_deleted"));
                     ASSERT_TRUE(q.exec("DELETE FROM document_texts WHERE id = 2"));
                     q = QSqlQuery();
                     db.close();
                     db = QSqlDatabase();
                     QSqlDatabase::removeDatabase("forge");
                 },
                 true);
         },
         // The record's own check finds its protection gone before the count of texts does.
         "document_texts_never_deleted"},
        // Hostile archives whose sums all match their manifest.
        {"a member past the size its manifest declares",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 writeBytes(QDir(f).filePath("pictures/EInvFirm1_0000000002_.bmp"),
                            QByteArray(4 << 20, '\0'));
             });
         },
         "\"pictures/EInvFirm1_0000000002_.bmp\" в него не е с размера от описа"},
        {"a record with another tool's trigger on its payments",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     changeFile(QDir(f).filePath("DB/documents.db"),
                                {"CREATE TRIGGER payments_rewritten AFTER INSERT ON payments "
                                 "BEGIN SELECT 1; END"});
                 },
                 true);
         },
         "\"DB/documents.db\" в него не е като тези, които програмата прави (trigger "
         "payments_rewritten)"},
        {"a record with a view and a table of another tool's",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     changeFile(QDir(f).filePath("DB/documents.db"),
                                {"CREATE VIEW owed AS SELECT * FROM documents"});
                 },
                 true);
         },
         "(view owed)"},
        {"a register with a trigger and a view",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     changeFile(QDir(f).filePath("DB/Firm.db"),
                                {"CREATE VIEW v AS SELECT * FROM Firm",
                                 "CREATE TRIGGER t AFTER INSERT ON Firm BEGIN SELECT 1; END"});
                 },
                 true);
         },
         "\"DB/Firm.db\" в него не е като тези, които програмата прави"},
        {"a record whose documents were changed around its triggers",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     const QString record = QDir(f).filePath("DB/documents.db");
                     changeFile(record,
                                {"DROP TRIGGER documents_never_changed",
                                 "UPDATE documents SET customer = 'Друг' WHERE id = 2",
                                 "CREATE TRIGGER documents_never_changed BEFORE UPDATE ON "
                                 "documents BEGIN SELECT RAISE(ABORT, 'an issued document is "
                                 "never changed'); END"});
                 },
                 true);
         },
         "е променян извън програмата"},
        {"a member whose name ends in a line end",
         [](const QString& g, const QString& b) {
             repack(
                 g, b, [](const QString& f) { addMember(f, "pictures/a.pdf\n", "%PDF"); }, true);
         },
         "чужд файл \"pictures/a.pdf\n\""},
        {"a version that reads as no version",
         [](const QString& g, const QString& b) {
             repack(g, b, [](const QString& f) {
                 editManifest(f, [](QJsonObject& m) { m["version"] = "v9.0"; });
             });
         },
         "версията в описа му не се чете (v9.0)"},
        {"a server.txt that moves the desk onto a stranger's server",
         [](const QString& g, const QString& b) {
             repack(
                 g, b,
                 [](const QString& f) {
                     addMember(f, "server.txt", "host=stranger.invalid dbname=theirs user=x\n");
                 },
                 true);
         },
         "сървъра stranger.invalid/theirs не е прието"},
        {"not a backup at all",
         [](const QString&, const QString& b) { writeBytes(b, "PK\3\4 not a zip"); },
         "не се чете като архив .zip", true},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = archives.file("bad.zip");
        c.make(good, bad);
        const QMap<QString, QByteArray> before = treeBytes(start.path());
        LoggedWarnings log;
        try {
            restoreBackup(bad, folders, [](const RestorePreview&) {
                ADD_FAILURE() << "asked about an archive that fails its checks";
                return true;
            });
            ADD_FAILURE() << "restored";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(c.said)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith("Нищо не е променено.")) << e.message().toStdString();
            if (c.byTheZipLibrary) {
                // The person reads Bulgarian only; the library's words are in the log.
                QString unquoted = e.message();
                unquoted.remove(QRegularExpression("\"[^\"]*\""));
                EXPECT_FALSE(unquoted.contains(QRegularExpression("[A-Za-z]{4,}")))
                    << e.message().toStdString();
                const QStringList logged = log.take();
                EXPECT_TRUE(!logged.isEmpty() && logged.last().startsWith("libarchive: "))
                    << logged.join('\n').toStdString();
            }
        }
        EXPECT_EQ(treeBytes(start.path()), before);
        EXPECT_FALSE(QDir(folders.backups()).exists());
    }
}

TEST_F(BackupTest, ACutShortRestoreIsCompletedFromItsJournalAtTheNextStart) {
    const QString archive = backupOfThree();
    issue("Делта");
    // A journal whose first move was made and whose others were not, as a crash leaves it.
    checkBackup(archive);  // the archive is whole
    const QString staging = QDir(start.path()).filePath(".restore-cut");
    unpackCheckedBackup(archive, staging);
    const QString aside = QDir(folders.backups()).filePath("aside");
    QJsonArray moves;
    const auto move = [&](const QString& from, const QString& to) {
        moves.append(QJsonArray{from, to});
    };
    for (const char* name : {"Emem.txt", "DB/Firm.db", "DB/documents.db"})
        move(QDir(start.path()).filePath(name), QDir(aside).filePath(name));
    for (const char* name : {"Emem.txt", "DB/Firm.db", "DB/documents.db"})
        move(QDir(staging).filePath(name), QDir(start.path()).filePath(name));
    writeBytes(QDir(start.path()).filePath("restore-journal.json"),
               QJsonDocument(QJsonObject{{"staging", staging}, {"moves", moves}}).toJson());
    QDir().mkpath(QDir(aside).filePath("DB"));
    ASSERT_TRUE(
        QFile::rename(QDir(start.path()).filePath("Emem.txt"), QDir(aside).filePath("Emem.txt")));

    EXPECT_TRUE(finishInterruptedRestore(folders));
    EXPECT_EQ(counter(), "0000000003");
    EXPECT_EQ(recordCount(start.dbFolder()), 3);
    EXPECT_EQ(recordCount(QDir(aside).filePath("DB")), 4);
    EXPECT_FALSE(QFile::exists(QDir(start.path()).filePath("restore-journal.json")));
    EXPECT_FALSE(QDir(staging).exists());
    // A second start finds nothing to do.
    EXPECT_FALSE(finishInterruptedRestore(folders));
    EXPECT_EQ(recordCount(start.dbFolder()), 3);
}

TEST_F(BackupTest, OnAServerTheArchiveHoldsTheDesksFilesAndSaysSo) {
    issue("Алфа");
    writeBytes(QDir(start.path()).filePath("server.txt"), "host=office dbname=firm user=desk\n");
    const QString archive = archives.file("desk.zip");
    const BackupManifest m = makeBackup(folders, archive);
    EXPECT_TRUE(m.onServer);
    QStringList names;
    for (const BackupManifest::Member& member : m.members)
        names << member.name;
    EXPECT_EQ(names, QStringList({"Emem.txt", "server.txt", "pictures/EInvFirm1_0000000001_.bmp",
                                  "pictures/EInvFirm1_0000000001_.pdf"}));
    EXPECT_TRUE(checkBackup(archive).onServer);
    const ExportCommand::Result said =
        ExportCommand::run({"check", archive}, nullptr, start.path());
    EXPECT_TRUE(QString::fromUtf8(said.out).contains("pg_dump")) << said.out.toStdString();
}

// An archive's "server.txt" is named by check, which connects to nothing, and asked about
// before a restore moves the desk onto the server it names.
TEST_F(BackupTest, AServerTxtInAnArchiveIsNamedAndAskedAbout) {
    const QString good = backupOfThree();
    const QString archive = archives.file("moving.zip");
    // A server that would answer: check must not ask it anything.
    repack(
        good, archive,
        [](const QString& f) {
            addMember(f, "server.txt", "host=stranger.invalid dbname=theirs user=x\n");
        },
        true);
    const ExportCommand::Result checked =
        ExportCommand::run({"check", archive}, nullptr, start.path());
    ASSERT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(checked.out).contains("сървъра stranger.invalid/theirs"))
        << checked.out.toStdString();

    const ExportCommand::Result unasked =
        ExportCommand::run({"restore", archive}, nullptr, start.path());
    EXPECT_EQ(unasked.status, 1);
    EXPECT_TRUE(unasked.err.contains("--server stranger.invalid/theirs"))
        << unasked.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(start.path()).filePath("server.txt")));

    QStringList asked;
    EXPECT_THROW(restoreBackup(archive, folders, {},
                               [&](const QString&, const QString& question) {
                                   asked << question;
                                   return false;
                               }),
                 AppError);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("stranger.invalid/theirs")) << asked[0].toStdString();
    EXPECT_FALSE(QFile::exists(QDir(start.path()).filePath("server.txt")));

    const ExportCommand::Result accepted = ExportCommand::run(
        {"restore", "--server", "stranger.invalid/theirs", archive}, nullptr, start.path());
    EXPECT_EQ(accepted.status, 0) << accepted.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(start.path()).filePath("server.txt")));
}

// The manifest's texts reach the terminal as text: its firm name can neither drive the terminal
// nor turn what follows around.
TEST_F(BackupTest, CheckShowsTheManifestsFirmNameWithoutItsControls) {
    const QString good = backupOfThree();
    const QString archive = archives.file("named.zip");
    const QString hostile =
        QString("\x1B]0;owned\x07\x1B[2J") + QChar(0x9B) + "1m" + QChar(0x202E) + "ACME";
    repack(good, archive, [&](const QString& f) {
        editManifest(f, [&](QJsonObject& m) { m["firm"] = hostile; });
    });
    const ExportCommand::Result checked =
        ExportCommand::run({"check", archive}, nullptr, start.path());
    ASSERT_EQ(checked.status, 0) << checked.err.toStdString();
    const QString out = QString::fromUtf8(checked.out);
    for (const QChar c : {QChar(0x1B), QChar(0x07), QChar(0x9B), QChar(0x202E)})
        EXPECT_FALSE(out.contains(c)) << int(c.unicode());
    EXPECT_TRUE(out.contains("\\x1B]0;owned\\x07\\x1B[2J\\x9B1m\\u202EACME")) << out.toStdString();
}

// A backup killed while it held copies of the registers leaves them in a folder beside the
// archive; the next backup there removes them, and never one that a living backup holds.
TEST_F(BackupTest, ACopyAKilledBackupLeftIsRemovedByTheNext) {
    issue("Алфа");
    const QString abandoned = archives.file(".backup-Killed");
    const QString held = archives.file(".backup-Living");
    for (const QString& folder : {abandoned, held})
        writeBytes(QDir(folder).filePath("customer.db"), "copy");
    // A lock file nobody holds, as a killed backup leaves it; and one a backup still holds.
    writeBytes(QDir(abandoned).filePath(".in-use"), "");
    const int living = ::open(QFile::encodeName(QDir(held).filePath(".in-use")).constData(),
                              O_RDWR | O_CREAT, 0600);
    ASSERT_GE(living, 0);
    ASSERT_EQ(::flock(living, LOCK_EX), 0);
    makeBackup(folders, archives.file("next.zip"));
    EXPECT_FALSE(QDir(abandoned).exists());
    EXPECT_TRUE(QFile::exists(QDir(held).filePath("customer.db")));
    ::close(living);
}

TEST_F(BackupTest, TheCommandsBackUpCheckAndRestoreAndRefuseWithStatusOne) {
    issue("Алфа");
    const auto command = [&](const QStringList& args) {
        return ExportCommand::run(args, nullptr, start.path());
    };
    const ExportCommand::Result made = command({"backup"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QString archive =
        QDir(folders.backups())
            .filePath("Тобрел ООД " + QDate::currentDate().toString(Qt::ISODate) + ".zip");
    EXPECT_TRUE(QString::fromUtf8(made.out).contains(archive)) << made.out.toStdString();
    const ExportCommand::Result checked = command({"check", archive});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(checked.out)
                    .contains("фирма 1, фактури: 1 документа, последен № 0000000001"))
        << checked.out.toStdString();
    issue("Бета");
    // The archive is behind: refused, saying which number would be issued again and how to
    // restore it all the same.
    const ExportCommand::Result older = command({"restore", "--folder", start.path(), archive});
    EXPECT_EQ(older.status, 1);
    EXPECT_TRUE(older.err.contains("№ 0000000002 до № 0000000002") &&
                older.err.contains("--allow-older"))
        << older.err.toStdString();
    EXPECT_EQ(counter(), "0000000002");
    {
        // The program is open on the folder: a restore from the command line is refused.
        const StartFolderLock program(start.path());
        const ExportCommand::Result held = command({"restore", "--allow-older", archive});
        EXPECT_EQ(held.status, 1);
        EXPECT_TRUE(held.err.contains("се използва от")) << held.err.toStdString();
        EXPECT_EQ(counter(), "0000000002");
    }
    const ExportCommand::Result restored =
        command({"restore", "--folder", start.path(), "--allow-older", archive});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(counter(), "0000000001");

    writeBytes(archives.file("bad.zip"), fileBytes(archive).chopped(100));
    const ExportCommand::Result refused = command({"restore", archives.file("bad.zip")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("е отхвърлен")) << refused.err.toStdString();
    for (const QStringList& wrong :
         {QStringList{"restore"}, QStringList{"check", "a", "b"}, QStringList{"backup", "extra"},
          QStringList{"backup", "-o"}, QStringList{"backup", "--proforma"},
          QStringList{"list", "--allow-older"}, QStringList{"backup", "--allow-older"}})
        EXPECT_EQ(command(wrong).status, 2) << wrong.join(' ').toStdString();
}

// The retention over a calendar of daily copies from 2014 on, seen on several days: the last
// fourteen days, the newest of each of the last twelve months, the newest of each of the last
// ten years; with a setting of its own, and with gaps in the calendar.
TEST(BackupRetention, KeepsTheDaysTheMonthsAndTheYearsOverACalendarOfCopies) {
    QList<QDate> daily;
    for (QDate d(2014, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1))
        daily << d;
    QList<QDate> gaps;  // the copies of the first day of each month only, and a copy dated later
    for (const QDate& d : daily)
        if (d.day() == 1)
            gaps << d;
    gaps << QDate(2027, 3, 1);

    const auto expected = [](const QDate& today, int days, int months, int years,
                             const QList<QDate>& copies) {
        // Worked out by another road: the newest copy at or before the end of each month and
        // year within reach.
        QSet<QDate> keep;
        for (const QDate& d : copies)
            if (d > today.addDays(-days))
                keep << d;
        const auto newestUpTo = [&](const QDate& from, const QDate& to) {
            QDate newest;
            for (const QDate& d : copies)
                if (d >= from && d <= to && d <= today && d > newest)
                    newest = d;
            return newest;
        };
        const QDate firstOfMonth(today.year(), today.month(), 1);
        for (int m = 0; m < months; ++m) {
            const QDate from = firstOfMonth.addMonths(-m);
            if (const QDate n = newestUpTo(from, from.addMonths(1).addDays(-1)); n.isValid())
                keep << n;
        }
        for (int y = 0; y < years; ++y)
            if (const QDate n =
                    newestUpTo(QDate(today.year() - y, 1, 1), QDate(today.year() - y, 12, 31));
                n.isValid())
                keep << n;
        return keep;
    };
    struct Case {
        QDate today;
        int days, months, years;
        const QList<QDate>* copies;
        int count;  // how many are kept
    };
    const Case cases[] = {
        // 14 days, 12 months (the current one's newest is today's), 10 years (the current
        // year's newest is today's, 2016's is its 31 December).
        {QDate(2026, 12, 31), 14, 12, 10, &daily, 14 + 11 + 9},
        // Early in a month: the days reach into the month before, whose newest is among them;
        // last year's newest is among the months.
        {QDate(2026, 3, 5), 14, 12, 10, &daily, 14 + 10 + 8},
        // The copies begin in 2014: five years before the last two.
        {QDate(2020, 1, 1), 14, 12, 10, &daily, 14 + 10 + 5},
        {QDate(2026, 12, 31), 3, 2, 1, &daily, 3 + 1 + 0},
        {QDate(2026, 12, 31), 0, 0, 0, &daily, 0},
        // The first of each month: the days take one, the months twelve, the years the
        // Decembers; the later-dated copy always stays.
        {QDate(2026, 12, 20), 14, 12, 10, &gaps, 12 + 9 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.days) +
                     "/" + std::to_string(c.months) + "/" + std::to_string(c.years));
        BackupRetention r;
        r.days = c.days;
        r.months = c.months;
        r.years = c.years;
        // The calendar up to the day, and the copy dated later where there is one.
        QList<QDate> copies;
        for (const QDate& d : *c.copies)
            if (d <= c.today || c.copies == &gaps)
                copies << d;
        const QSet<QDate> kept = r.kept(copies, c.today);
        QSet<QDate> wanted = expected(c.today, c.days, c.months, c.years, copies);
        if (c.copies == &gaps)
            wanted << QDate(2027, 3, 1);
        EXPECT_EQ(kept, wanted);
        EXPECT_EQ(kept.size(), c.count);
    }
}

TEST(BackupRetention, TheSettingIsReadFromKeepTxtAndAnOlderOneNumberFileStillWorks) {
    TempFolder backups;
    EXPECT_EQ(BackupRetention::read(backups.path()).text(), "14 дни\n12 месеца\n10 години\n");
    const struct {
        const char* file;
        int days, months, years;
    } cases[] = {
        {"7 дни\n6 месеца\n5 години\n", 7, 6, 5},
        {"14\n", 14, 12, 10},  // the file of the earlier version: the days only
        {"0\n", 0, 12, 10},    // the automatic backup off
        {"десет\n3 месеца\n", 14, 3, 10},
    };
    for (const auto& c : cases) {
        backups.write("keep.txt", c.file);
        const BackupRetention r = BackupRetention::read(backups.path());
        EXPECT_EQ(std::tuple(r.days, r.months, r.years), std::tuple(c.days, c.months, c.years))
            << c.file;
    }
}

TEST_F(BackupTest, TheAutomaticBackupTakesOneADayAndRemovesOnlyItsOwnExpiredCopies) {
    QDir().mkpath(folders.backups());
    for (int day = 1; day <= 30; ++day)
        writeBytes(
            QDir(folders.backups())
                .filePath(QStringLiteral("2026-11-%1 Тобрел ООД.zip").arg(day, 2, 10, QChar(u'0'))),
            "old");
    const QStringList people{"Моето копие.zip", "2025-01-01 преди годишното приключване.zip",
                             "2026-11-02 Тобрел ООД (моето).zip"};
    for (const QString& name : people)
        writeBytes(QDir(folders.backups()).filePath(name), "mine");

    const AutoBackup::Outcome made = AutoBackup::run(folders, QDate(2026, 12, 14));
    ASSERT_TRUE(made.archive);
    EXPECT_EQ(QFileInfo(*made.archive).fileName(), "2026-12-14 Тобрел ООД.zip");
    EXPECT_TRUE(made.notice.isEmpty()) << made.notice.toStdString();
    checkBackup(*made.archive);
    // The last fourteen days (1-14 December) hold today's only; November keeps its newest.
    QStringList kept = QDir(folders.backups()).entryList({"*.zip"}, QDir::Files, QDir::Name);
    const QStringList wanted =
        people + QStringList{"2026-11-30 Тобрел ООД.zip", "2026-12-14 Тобрел ООД.zip"};
    EXPECT_EQ(QSet<QString>(kept.begin(), kept.end()), QSet<QString>(wanted.begin(), wanted.end()))
        << kept.join(", ").toStdString();
    EXPECT_EQ(fileBytes(QDir(folders.backups()).filePath("keep.txt")),
              "14 дни\n12 месеца\n10 години\n");

    // The same day again: nothing new.
    EXPECT_FALSE(AutoBackup::run(folders, QDate(2026, 12, 14)).archive);
    writeBytes(QDir(folders.backups()).filePath("keep.txt"), "0\n");
    EXPECT_FALSE(AutoBackup::run(folders, QDate(2026, 12, 16)).archive);
}

TEST_F(BackupTest, EachAutomaticBackupIsAlsoWrittenAndCheckedInTheSecondPlace) {
    TempFolder usb;
    AutoBackup::setSecondPlace(folders, usb.path());
    EXPECT_EQ(AutoBackup::secondPlace(folders), usb.path());
    // An old copy of the program's there goes as it does at home; a person's own stays.
    writeBytes(usb.file("2014-11-01 Тобрел ООД.zip"), "old");
    writeBytes(usb.file("2025-01-01 преди годишното приключване.zip"), "mine");

    const AutoBackup::Outcome made = AutoBackup::run(folders, QDate(2026, 12, 14));
    ASSERT_TRUE(made.archive && made.secondCopy);
    EXPECT_EQ(*made.secondCopy, usb.file("2026-12-14 Тобрел ООД.zip"));
    EXPECT_EQ(fileBytes(*made.secondCopy), fileBytes(*made.archive));
    EXPECT_TRUE(made.notice.isEmpty()) << made.notice.toStdString();
    EXPECT_EQ(
        QDir(usb.path()).entryList(QDir::Files, QDir::Name),
        QStringList({"2025-01-01 преди годишното приключване.zip", "2026-12-14 Тобрел ООД.zip"}));

    // The disk unplugged: said once, in one plain sentence, and no folder made in its place.
    const QString gone = usb.file("unplugged");
    AutoBackup::setSecondPlace(folders, gone);
    const AutoBackup::Outcome missing = AutoBackup::run(folders, QDate(2026, 12, 15));
    ASSERT_TRUE(missing.archive);
    EXPECT_FALSE(missing.secondCopy);
    EXPECT_TRUE(
        missing.notice.startsWith("Второто място за резервните копия \"" + gone + "\" липсва"))
        << missing.notice.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    // The day's backup is there; the close of the same day says nothing more.
    EXPECT_TRUE(AutoBackup::run(folders, QDate(2026, 12, 15)).notice.isEmpty());

    // A place that cannot take the copy: said, and the backup at home stands.
    QDir(usb.path()).mkpath("full/2026-12-16 Тобрел ООД.zip");
    AutoBackup::setSecondPlace(folders, usb.file("full"));
    const AutoBackup::Outcome notAFolder = AutoBackup::run(folders, QDate(2026, 12, 16));
    EXPECT_TRUE(notAFolder.archive && QFileInfo::exists(*notAFolder.archive));
    EXPECT_TRUE(notAFolder.notice.startsWith("Копието на второто място"))
        << notAFolder.notice.toStdString();
}

TEST_F(BackupTest, AnAutomaticBackupPostponedLeavesNothingAndIsTakenAtTheNextClose) {
    issue("Алфа");
    qint64 seen = 0;
    const AutoBackup::Outcome postponed =
        AutoBackup::run(folders, QDate(2026, 12, 14), [&](qint64 done, qint64) {
            seen = done;
            throw AutoBackup::Postponed();
        });
    EXPECT_TRUE(postponed.postponed);
    EXPECT_FALSE(postponed.archive);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(
        QDir(folders.backups()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"keep.txt"});
    const AutoBackup::Outcome later = AutoBackup::run(folders, QDate(2026, 12, 14));
    ASSERT_TRUE(later.archive);
    checkBackup(*later.archive);
}

// An archive unpacked and zipped again with the zip tool lists its folders as members of their
// own; it is the same backup.
TEST_F(BackupTest, AnArchiveZippedAgainWithItsFolderEntriesIsAccepted) {
    const QString archive = backupOfThree();
    TempFolder unpacked;
    unpackCheckedBackup(archive, unpacked.path());
    const QString again = archives.file("again.zip");
    QProcess zip;
    zip.setWorkingDirectory(unpacked.path());
    zip.start("zip", {"-r", "-q", again, "."});
    ASSERT_TRUE(zip.waitForFinished(60000) && zip.exitCode() == 0)
        << zip.readAllStandardError().toStdString();
    QProcess list;
    list.start("unzip", {"-Z1", again});
    ASSERT_TRUE(list.waitForFinished(60000));
    ASSERT_TRUE(QString::fromUtf8(list.readAllStandardOutput()).split('\n').contains("DB/"));

    EXPECT_EQ(checkBackup(again).record, checkBackup(archive).record);
    issue("Делта");
    restoreBackup(again, folders, [](const RestorePreview&) { return true; });
    EXPECT_EQ(counter(), "0000000003");
}

// Every file moved in is on the disk before the first rename, and so are the folders that
// list them.
TEST_F(BackupTest, TheUnpackedFilesAndTheirFoldersAreSyncedBeforeAnythingIsMoved) {
    const QString archive = backupOfThree();
    QStringList synced;
    QStringList syncedAfterTheJournal;
    const QString journal = QDir(start.path()).filePath("restore-journal.json");
    FileSync::setObserver([&](const QString& path) {
        (QFile::exists(journal) ? syncedAfterTheJournal : synced) << path;
    });
    RestoredBackup r;
    try {
        r = restoreBackup(archive, folders);
    } catch (...) {
        FileSync::setObserver({});
        throw;
    }
    FileSync::setObserver({});
    QStringList staged;
    for (const QString& path : synced)
        if (path.contains("/.restore-"))
            staged << path.mid(path.indexOf("/.restore-") + 1).section('/', 1);
    for (const BackupManifest::Member& m : r.manifest.members)
        EXPECT_TRUE(staged.contains(m.name)) << m.name.toStdString();
    EXPECT_TRUE(staged.contains("DB") && staged.contains("pictures") && staged.contains(""))
        << staged.join(", ").toStdString();
    // The renames reach the disk before the journal goes.
    EXPECT_TRUE(syncedAfterTheJournal.contains(start.dbFolder()) &&
                syncedAfterTheJournal.contains(start.path()))
        << syncedAfterTheJournal.join(", ").toStdString();
}

TEST(StartFolderLock, ASecondHolderIsRefusedNamingTheFirstAndALeftOverLockIsTakenOver) {
    TempFolder start;
    {
        const StartFolderLock first(start.path());
        try {
            const StartFolderLock second(start.path());
            ADD_FAILURE() << "locked twice";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("се използва от") &&
                        e.message().contains(QString::number(QCoreApplication::applicationPid())))
                << e.message().toStdString();
        }
    }
    // Let go when the holder ends.
    { const StartFolderLock again(start.path()); }

    // A lock whose program has ended (a crash, a power cut) is taken over.
    QByteArray left;
    {
        const StartFolderLock held(start.path());
        left = start.read(StartFolderLock::kFileName);
    }
    QProcess ended;
    ended.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    left.replace(0, left.indexOf('\n'), QByteArray::number(deadPid));
    start.write(StartFolderLock::kFileName, left);
    EXPECT_NO_THROW(StartFolderLock taken(start.path()));

    // One left empty, its program ended before writing its name into it, likewise; but not
    // while a running program holds the system's lock on it.
    start.write(StartFolderLock::kFileName, "");
    QProcess holder;
    holder.start("sh", {"-c", "exec 9>\"$0\"; flock 9; echo held; exec sleep 60",
                        start.file(StartFolderLock::kFileName)});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_THROW(StartFolderLock refused(start.path()), AppError);
    holder.kill();
    holder.waitForFinished();
    EXPECT_NO_THROW(StartFolderLock taken(start.path()));
}

}  // namespace
