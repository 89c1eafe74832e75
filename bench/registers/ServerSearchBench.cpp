// The register browser's search on a goods register of 100 000 records kept on a server, beside
// the same register kept as a file, both measured in the same run: opening the register with the
// grid's first screen, the first search (which reads the searched field's values), a keystroke
// after it, a refresh while a search is in force (with and without a change by another desk in
// between), and a keystroke after another desk changed one record.
//
// The server is the one whose libpq connection string is in QM_TEST_SERVER; the benchmark makes
// its own database there and drops it at the end. Times are wall-clock: on the server most of the
// work is done by another process, which the benchmark's own processor time would leave out.
#include "bench/registers/GoodsRegister.h"
#include "core/registers/RegisterSearch.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/RegisterTableModel.h"
#include "core/registers/SeedRegisters.h"
#include "core/registers/ServerSchema.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kGoods = 100000;
const QString kStock = QStringLiteral("stock.db");
const QString kQuantity = QStringLiteral("К-во");

enum class Engine { Files, Server };
const Engine kEngines[] = {Engine::Files, Engine::Server};

const char* engineName(Engine engine) {
    return engine == Engine::Files ? "files" : "server";
}

void exec(QSqlQuery& q) {
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// The goods register twice: as the file of one start folder, and copied from that file into a
// database of the server that another start folder's "server.txt" names. A second connection to
// each plays the other desk.
class Registers {
public:
    Registers() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        const QDir top(dir_.path());
        seedRegisters(top.filePath(QStringLiteral("files")), QStringLiteral(QM_MEDIUM_DB_DIR));
        goods::fill(QDir(folder(Engine::Files)).filePath(kStock), kGoods);
        copyToServer();
        top.mkpath(QStringLiteral("server/DB"));
        QFile setting(top.filePath(QStringLiteral("server/server.txt")));
        if (!setting.open(QIODevice::WriteOnly) ||
            setting.write(database_.connectionString().toUtf8()) < 0)
            throw std::runtime_error("cannot write server.txt");

        QSqlDatabase file =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherDesk(Engine::Files));
        file.setDatabaseName(QDir(folder(Engine::Files)).filePath(kStock));
        file.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!file.open())
            throw std::runtime_error(file.lastError().text().toStdString());
        const QString error =
            openServerConnection(otherDesk(Engine::Server), database_.connectionString());
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    }
    ~Registers() {
        for (Engine engine : kEngines) {
            QSqlDatabase::database(otherDesk(engine), false).close();
            QSqlDatabase::removeDatabase(otherDesk(engine));
        }
    }
    Registers(const Registers&) = delete;
    Registers& operator=(const Registers&) = delete;

    // The register folder ("DB") of the engine's start folder.
    QString folder(Engine engine) const {
        return QDir(dir_.path())
            .filePath(engine == Engine::Files ? QStringLiteral("files/DB")
                                              : QStringLiteral("server/DB"));
    }

    // Another desk changes the quantity of one record in the middle of the register, a committed
    // transaction of its own.
    void changeOneRecord(Engine engine) {
        QSqlQuery q(QSqlDatabase::database(otherDesk(engine), false));
        q.prepare(QStringLiteral("UPDATE stock SET \"%1\" = ? WHERE rowid = ?").arg(kQuantity));
        q.addBindValue(QString::number(++changes_ % 500));
        q.addBindValue(kGoods / 2);
        exec(q);
        if (q.numRowsAffected() != 1)
            throw std::runtime_error("the other desk changed no record");
    }

private:
    static QString otherDesk(Engine engine) {
        return QStringLiteral("other-desk-") + QLatin1String(engineName(engine));
    }

    // The registers' tables are made by the program's own copy, which sends the records one
    // statement each; so that making the server's register takes seconds and not minutes, the
    // program copies the medium's registers with an empty goods register, and the goods follow a
    // thousand rows a statement, their texts as the file holds them.
    void copyToServer() {
        QElapsedTimer clock;
        clock.start();
        const QString connection = QStringLiteral("copy-to-server");
        {
            const QString error = openServerConnection(connection, database_.connectionString());
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            const auto run = [&db](const QString& sql) {
                QSqlQuery q(db);
                if (!q.exec(sql))
                    throw std::runtime_error(q.lastError().text().toStdString());
            };
            const QString empty = QDir(dir_.path()).filePath(QStringLiteral("empty"));
            seedRegisters(empty, QStringLiteral(QM_MEDIUM_DB_DIR));
            run(QStringLiteral("BEGIN"));
            ServerSchema::copyRegisters(QDir(empty).filePath(QStringLiteral("DB")), db,
                                        database_.name());
            sendGoods(db);
            run(QStringLiteral("COMMIT"));
            // A server that has had the registers for a while has its statistics; a fresh copy
            // would otherwise be measured before the server's own background analysis.
            run(QStringLiteral("VACUUM ANALYZE"));
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        std::fprintf(stderr, "the registers with %d goods made on the server in %.1f s\n", kGoods,
                     double(clock.elapsed()) / 1000.0);
    }

    // Inserts the goods of the file into the server's goods register, row id first.
    void sendGoods(QSqlDatabase& server) {
        constexpr int kBatch = 1000;
        constexpr int kColumns = 6;  // the row id and the five fields
        const auto insertOf = [&server](int rows) {
            QStringList marks;
            for (int i = 0; i < rows * kColumns; ++i)
                marks << ((i % kColumns == 0 ? u"("_qs : QString()) + u'?' +
                          (i % kColumns == kColumns - 1 ? u")"_qs : QString()));
            QSqlQuery q(server);
            if (!q.prepare(u"INSERT INTO stock VALUES "_qs + marks.join(QStringLiteral(", "))))
                throw std::runtime_error(q.lastError().text().toStdString());
            return q;
        };
        const QString source = QStringLiteral("copy-source");
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source);
            file.setDatabaseName(QDir(folder(Engine::Files)).filePath(kStock));
            if (!file.open())
                throw std::runtime_error(file.lastError().text().toStdString());
            QSqlQuery rows(file);
            rows.setForwardOnly(true);
            if (!rows.exec(QStringLiteral("SELECT rowid, * FROM stock ORDER BY rowid")))
                throw std::runtime_error(rows.lastError().text().toStdString());
            QSqlQuery batch = insertOf(kBatch);
            QVariantList pending;
            const auto send = [&pending](QSqlQuery& insert) {
                for (const QVariant& v : std::as_const(pending))
                    insert.addBindValue(v);
                exec(insert);
                pending.clear();
            };
            while (rows.next()) {
                for (int c = 0; c < kColumns; ++c)
                    pending << rows.value(c);
                if (pending.size() == kBatch * kColumns)
                    send(batch);
            }
            if (!pending.isEmpty()) {
                QSqlQuery rest = insertOf(int(pending.size() / kColumns));
                send(rest);
            }
        }
        QSqlDatabase::removeDatabase(source);
    }

    QTemporaryDir dir_;
    ScratchDatabase database_;
    int changes_ = 0;
};

Registers* registers = nullptr;

// One desk's browser on the goods register of one engine.
struct Browser {
    explicit Browser(Engine engine) : model(table) { open(engine); }
    void open(Engine engine) { table.open(registers->folder(engine), kStock); }
    RegisterTable table;
    RegisterTableModel model;
};

// What a record shows, for telling whether the two engines found the same one.
QString shown(const RegisterTable& table) {
    QStringList texts{QString::number(table.recordCount()), QString::number(table.recNo())};
    for (const QString& field : table.fieldNames())
        texts << table.text(field);
    return texts.join(u'|');
}

// The same searches must find the same records on both engines, or the figures compare
// different work.
void checkSameRecords() {
    Browser files(Engine::Files);
    Browser server(Engine::Server);
    int compared = 0;
    const auto compare = [&](const QString& what) {
        const QString a = shown(files.table);
        const QString b = shown(server.table);
        if (a != b)
            throw std::runtime_error(QStringLiteral("%1: the file shows %2, the server %3")
                                         .arg(what, a, b)
                                         .toStdString());
        ++compared;
    };
    compare(QStringLiteral("opened"));
    if (files.table.recordCount() != kGoods)
        throw std::runtime_error("the register does not hold the goods made for it");
    for (const int recNo : {1, 777, kGoods / 2, kGoods}) {
        files.table.setRecNo(recNo);
        server.table.setRecNo(recNo);
        compare(QStringLiteral("record %1").arg(recNo));
    }
    const QStringList texts{u"P0421"_qs,    u"P099999"_qs, u"болт"_qs, u"ГАЙКА М8"_qs,
                            u"шайба 12"_qs, u"Винт'"_qs,   u"я"_qs,    u"скоба м10 поцинкован"_qs};
    for (const QString& section : {goods::kNumber, goods::kDescription})
        for (const QString& text : texts) {
            SearchRegister(files.table, section, text);
            SearchRegister(server.table, section, text);
            compare(QStringLiteral("%1 \"%2\"").arg(section, text));
        }
    std::fprintf(stderr, "both engines show the same records after %d opens, moves and searches\n",
                 compared);
}

QString sectionOf(int field) {
    return field == 0 ? goods::kNumber : goods::kDescription;
}

// Opening the register and the grid's first screen.
void open(benchmark::State& state, Engine engine) {
    for (auto _ : state) {
        Browser browser(engine);
        goods::showFirstScreen(browser.model);
        state.PauseTiming();
        browser.table.close();
        state.ResumeTiming();
    }
}

// The first keystroke after opening: the searched field's values are read for it.
void firstSearch(benchmark::State& state, Engine engine, int field) {
    const QString section = sectionOf(field);
    const QString typed = field == 0 ? u"P"_qs : u"б"_qs;
    Browser browser(engine);
    for (auto _ : state) {
        state.PauseTiming();
        browser.open(engine);
        state.ResumeTiming();
        SearchRegister(browser.table, section, typed);
        goods::showFirstScreen(browser.model);
    }
}

// One keystroke once the field's values are read.
void keystroke(benchmark::State& state, Engine engine, int field) {
    const QString section = sectionOf(field);
    Browser browser(engine);
    browser.table.readForSearch(section);
    const QStringList texts = goods::keystrokes();
    qsizetype i = 0;
    for (auto _ : state) {
        SearchRegister(browser.table, section, texts[i]);
        goods::showFirstScreen(browser.model);
        i = (i + 1) % texts.size();
    }
}

// The browser's refresh when it is activated, with a search in force; between two refreshes
// another desk changes one record, or nothing changes.
void refresh(benchmark::State& state, Engine engine, bool changed) {
    Browser browser(engine);
    SearchRegister(browser.table, goods::kDescription, u"болт"_qs);
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            registers->changeOneRecord(engine);
            state.ResumeTiming();
        }
        browser.table.refresh();
        goods::showFirstScreen(browser.model);
    }
}

// A keystroke after another desk changed one record: the search's own refresh finds the change.
void keystrokeAfterChange(benchmark::State& state, Engine engine, int field) {
    const QString section = sectionOf(field);
    Browser browser(engine);
    browser.table.readForSearch(section);
    const QStringList texts = goods::keystrokes();
    qsizetype i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        registers->changeOneRecord(engine);
        state.ResumeTiming();
        SearchRegister(browser.table, section, texts[i]);
        goods::showFirstScreen(browser.model);
        i = (i + 1) % texts.size();
    }
}

void registerBenchmarks() {
    const auto add = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    const char* fields[] = {"number", "description"};
    for (Engine e : kEngines)
        add(std::string("open/") + engineName(e), [e](benchmark::State& s) { open(s, e); });
    for (int f : {0, 1})
        for (Engine e : kEngines)
            add(std::string("first search/") + fields[f] + '/' + engineName(e),
                [e, f](benchmark::State& s) { firstSearch(s, e, f); });
    for (int f : {0, 1})
        for (Engine e : kEngines)
            add(std::string("keystroke/") + fields[f] + '/' + engineName(e),
                [e, f](benchmark::State& s) { keystroke(s, e, f); });
    for (bool changed : {false, true})
        for (Engine e : kEngines)
            add(std::string(changed ? "refresh after a change/" : "refresh, no change/") +
                    engineName(e),
                [e, changed](benchmark::State& s) { refresh(s, e, changed); });
    for (int f : {0, 1})
        for (Engine e : kEngines)
            add(std::string("keystroke after a change/") + fields[f] + '/' + engineName(e),
                [e, f](benchmark::State& s) { keystrokeAfterChange(s, e, f); });
}

// The console's report, then each benchmark's file and server times side by side (the median
// when the runs are repeated).
class SideBySide : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a run written to a file stays plain text.
    SideBySide() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const std::string& name = run.run_name.function_name;
            const std::size_t slash = name.rfind('/');
            const std::string what = name.substr(0, slash);
            if (!times_.count(what))
                order_.push_back(what);
            times_[what][name.substr(slash + 1)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        std::fprintf(out, "\n%-36s %12s %12s %8s\n", "wall-clock ms", "files", "server",
                     "server/files");
        for (const std::string& what : order_) {
            const auto& t = times_[what];
            const double files = t.count("files") ? t.at("files") : 0;
            const double server = t.count("server") ? t.at("server") : 0;
            std::fprintf(out, "%-36s %12.3f %12.3f %8.1f\n", what.c_str(), files, server,
                         files > 0 ? server / files : 0.0);
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QM_TEST_SERVER")) {
        std::fprintf(stderr,
                     "QM_TEST_SERVER must hold the connection string of a server the benchmark "
                     "may make a database on: run it through bench/scripts/server-search.sh\n");
        return 2;
    }
    try {
        Registers made;
        registers = &made;
        checkSameRecords();
        registerBenchmarks();
        SideBySide reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        registers = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
