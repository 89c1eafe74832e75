// A backup and its check of a start folder with 100 000 goods and 10 000 issued documents, each
// with its page's picture and PDF; beside them, in the same run, what the plain tools take for
// the same files: `sqlite3 .backup` of every register and the record, and `zip` of the pictures,
// against the backup; `unzip -t` of the same archive against the check (each skipped, and said
// so, where the tool is not installed). QM_BENCH_DOCUMENTS sets another number of documents,
// for a larger or a quicker folder.
#include "bench/registers/GoodsRegister.h"
#include "core/exports/Backup.h"
#include "core/exports/BackupCheck.h"
#include "core/exports/RegisterSnapshot.h"
#include "core/record/DocumentRecord.h"
#include "core/registers/SeedRegisters.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>
#include <stdexcept>

namespace {

constexpr int kGoods = 100000;
const int kDocuments = qEnvironmentVariableIsSet("QM_BENCH_DOCUMENTS")
                           ? qEnvironmentVariableIntValue("QM_BENCH_DOCUMENTS")
                           : 10000;
// A stored page: an 8-bit picture of mostly white paper, and its PDF.
constexpr int kPictureBytes = 48 * 1024;
constexpr int kPdfBytes = 16 * 1024;

// Runs one statement and throws with the SQL and the driver's error, so a failed fill ends the run
// before any timing starts.
void run(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

// Starts as all 0xFF (white) and overwrites size / 40 random positions with random bytes: 1228 for
// a 48 KiB picture, 409 for a 16 KiB PDF. Positions can repeat, so at most that many bytes differ.
QByteArray page(std::mt19937& random, int size) {
    QByteArray bytes(size, char(0xFF));
    for (int i = 0; i < size / 40; ++i)
        bytes[int(random() % unsigned(size))] = char(random());
    return bytes;
}

// Builds a start folder in one temporary directory and keeps a second one for what the benchmarks
// write, so archives and copies are never among the files that folders() hands to a backup. Both
// are removed with the object.
class Folder {
public:
    Folder() {
        // The order matters: the registers are seeded before goods are added to stock.db, and the
        // DocumentRecord is made and dropped before the SQL below, which needs its tables.
        seedRegisters(dir_.path(), QM_MEDIUM_DB_DIR);
        goods::fill(QDir(db()).filePath("stock.db"), kGoods);
        { DocumentRecord record(db()); }  // makes the record's tables
        {
            // A named connection, held inside this block so that no handle or query on it remains
            // when removeDatabase is called below.
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
            d.setDatabaseName(QDir(db()).filePath("documents.db"));
            if (!d.open())
                throw std::runtime_error("no record");
            QSqlQuery q(d);
            // All three inserts commit together or not at all.
            run(q, "BEGIN");
            // The one logo row that every document names by the key 'logo'.
            run(q, "INSERT INTO logos (key, bytes) VALUES ('logo', zeroblob(20000))");
            // The recursive CTE counts 1 .. kDocuments. For i = 25: number '0000000025', date
            // 2016-01-01 plus 25 / 10 = 2 days, text '03.01.2016', customer 'Клиент 25', picture
            // EInvFirm1_0000000025_.bmp, the name the loop below writes.
            run(q, QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < LAST) "
                           "INSERT INTO documents (id, firm, firm_name, series, number, "
                           "number_value, kind, issue_date, issue_date_text, customer, net_home, "
                           "vat_home, payable_home, net_foreign, vat_foreign, payable_foreign, "
                           "home_currency, foreign_currency, cites, picture_file, pdf_file, "
                           "printed_at, logo) "
                           "SELECT i, 1, 'Тобрел ООД', 'invoice', printf('%010d', i), i, "
                           "'invoice', date('2016-01-01', '+' || (i / 10) || ' days'), "
                           "strftime('%d.%m.%Y', date('2016-01-01', '+' || (i / 10) || ' days')), "
                           "'Клиент ' || (i % 997), '100.00', '20.00', '120.00', '51.13', "
                           "'10.23', '61.36', 'BGN', 'EUR', '', "
                           "printf('EInvFirm1_%010d_.bmp', i), printf('EInvFirm1_%010d_.pdf', i), "
                           "'2026-01-01T10:00:00', 'logo' FROM n")
                       .replace("LAST", QString::number(kDocuments)));
            // Gives each document a 3000-character text.
            run(q,
                "INSERT INTO document_texts (id, document) SELECT id, "
                "printf('%.3000c', 'x') FROM documents");
            run(q, "COMMIT");
        }
        QSqlDatabase::removeDatabase("bench-fill");
        // A fixed seed, so every run writes the same page bytes and archive sizes compare across
        // runs.
        std::mt19937 random(2029);
        for (int i = 1; i <= kDocuments; ++i) {
            // Zero-padded to ten digits, as printf('%010d') does in the SQL: i = 7 gives
            // EInvFirm1_0000000007_.
            const QString name = QString("EInvFirm1_%1_").arg(i, 10, 10, QChar('0'));
            write(QDir(db()).filePath(name + ".bmp"), page(random, kPictureBytes));
            write(QDir(db()).filePath(name + ".pdf"), page(random, kPdfBytes));
        }
        // A small text file at the folder's root, beside DB, with CRLF line ends.
        write(QDir(dir_.path()).filePath("Emem.txt"), "20\r\nФАКТУРА / INVOICE\r\n");
    }
    QString path() const { return dir_.path(); }
    QString db() const { return QDir(dir_.path()).filePath("DB"); }
    // The root and its DB folder, as the backup and its check take them.
    BackupFolders folders() const { return BackupFolders{path(), db()}; }
    QString out(const QString& name) const { return out_.filePath(name); }

private:
    // Throws on an open failure or a short write.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }
    QTemporaryDir dir_;
    QTemporaryDir out_;
};

// A function-local static, built on the first call and shared by all four benchmarks.
Folder& folder() {
    static Folder f;
    return f;
}

void Backup(benchmark::State& state) {
    // Building the folder here keeps its cost out of the timed loop.
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        const BackupManifest m = makeBackup(folder().folders(), folder().out("backup.zip"));
        // QList::value(0) gives a default entry on an empty list, so a manifest without a record
        // is caught here too.
        if (m.record.value(0).documents != kDocuments)
            state.SkipWithError("the record is not whole in the backup");
    }
    // The size of the archive from the last iteration.
    bytes = QFileInfo(folder().out("backup.zip")).size();
    state.counters["archive_MB"] = double(bytes) / 1e6;
}
// One timed backup, in wall-clock time.
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// When Backup was filtered out of the run, the archive is made here, outside the timed loop.
void Check(benchmark::State& state) {
    if (!QFile::exists(folder().out("backup.zip")))
        makeBackup(folder().folders(), folder().out("backup.zip"));
    for (auto _ : state)
        checkBackup(folder().out("backup.zip"));
}
BENCHMARK(Check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The plain tools on the same files: `sqlite3 FILE ".backup COPY"` for each register and the
// record, then `zip` of the pictures and PDFs.
void SqliteBackupAndZip(benchmark::State& state) {
    // findExecutable searches PATH and gives an empty string when the tool is not there.
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    const QString zip = QStandardPaths::findExecutable("zip");
    if (sqlite.isEmpty() || zip.isEmpty()) {
        state.SkipWithError("sqlite3 or zip is not installed");
        return;
    }
    const QDir db(folder().db());
    // Listed once, untimed, as names relative to DB, since zip runs there.
    QStringList pages = db.entryList({"*.bmp", "*.pdf"}, QDir::Files);
    for (auto _ : state) {
        for (const QString& name : registerFileNames()) {
            const QString copy = folder().out(name);
            // Removed first, so every iteration writes its copy from nothing.
            QFile::remove(copy);
            // The copy path is quoted so that a path with spaces stays one argument of the
            // dot-command.
            if (QProcess::execute(sqlite, {db.filePath(name), ".backup '" + copy + "'"}) != 0)
                state.SkipWithError("sqlite3 failed");
        }
        // zip adds to an existing archive, so the old one goes first.
        QFile::remove(folder().out("pages.zip"));
        QProcess z;
        z.setWorkingDirectory(db.path());
        // -@ makes zip read the names to add from standard input, one per line.
        z.start(zip, QStringList{"-q", folder().out("pages.zip"), "-@"});
        z.write(pages.join('\n').toUtf8() + '\n');
        // Closing stdin ends zip's list of names.
        z.closeWriteChannel();
        // No time limit: -1 waits until zip exits.
        if (!z.waitForFinished(-1) || z.exitCode() != 0)
            state.SkipWithError("zip failed");
    }
    state.counters["zip_MB"] = double(QFileInfo(folder().out("pages.zip")).size()) / 1e6;
}
BENCHMARK(SqliteBackupAndZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The zip tool's own test of the same archive: every member inflated and its CRC compared.
void UnzipTest(benchmark::State& state) {
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty()) {
        state.SkipWithError("unzip is not installed");
        return;
    }
    if (!QFile::exists(folder().out("backup.zip")))
        makeBackup(folder().folders(), folder().out("backup.zip"));
    for (auto _ : state) {
        QProcess test;
        // -tqq tests every member and prints nothing; the exit code alone tells the result.
        test.start(unzip, {"-tqq", folder().out("backup.zip")});
        if (!test.waitForFinished(-1) || test.exitCode() != 0)
            state.SkipWithError("unzip -t failed");
    }
}
BENCHMARK(UnzipTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The Qt SQL driver and QProcess need an application object before any benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
