// The child of the kill tests. Started once per test program, it waits for orders on its
// standard input, one a line with tabs between its parts, and for each forks a worker that makes
// one kind of change over and over until the test kills it:
//
//   settings <folder> <writes done>   reports 2k-1 when write k begins and 2k when it is done
//   stock|counter|edit|insert <DB folder> <changes done>   reports k after change k
//
// On its standard output it writes records of two numbers: (0, worker's process id), (1, a
// report; -1 when the worker is ready) and (2, the worker's wait status) once the worker is gone.
// Forking a small process that has already started is quick, so the tests can kill hundreds of
// workers in a few seconds, each one a fresh process like the program.

#include "KillWork.h"

#include "document/InvoiceRun.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "registers/RegisterTable.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <cerrno>
#include <QDir>
#include <cstdio>
#include <exception>

namespace {

// The worker's dialogs: the goods take's quantity question is answered with one step; there is
// nobody to read a message.
class StepDialogs : public Dialogs {
public:
    void message(const QString&) override {}
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return KillWork::kStep;
    }
    void error(const QString&) override {}
    bool question(const QString&) override { return false; }
    bool print(QPrinter&) override { return false; }
    std::optional<QString> openPicture(const QString&) override { return std::nullopt; }
};

// The worker's end of its report pipe.
int reportFd = -1;

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

void report(std::int64_t value) {
    if (!writeAll(reportFd, &value, sizeof value))
        _exit(4);
}

// A record to the test: small enough to arrive whole.
void tell(std::int64_t kind, std::int64_t value) {
    const std::int64_t record[2] = {kind, value};
    if (!writeAll(STDOUT_FILENO, record, sizeof record))
        _exit(5);
}

int run(const QString& command, const QString& folder, std::int64_t k) {
    if (command == u"settings") {
        report(-1);
        for (;;) {
            ++k;
            report(2 * k - 1);
            KillWork::settingsOfWrite(k).save(folder);
            report(2 * k);
        }
    }
    const QString file = command == u"stock"     ? QStringLiteral("stock.db")
                         : command == u"counter" ? QStringLiteral("Firm.db")
                                                 : QStringLiteral("customer.db");
    RegisterTable table;
    table.open(folder, file);
    // The folder is a start folder's "DB": the run finds its registers there.
    InvoiceRun run(QDir(folder).absoluteFilePath(QStringLiteral("..")));
    StepDialogs dialogs;
    report(-1);
    for (;;) {
        ++k;
        if (command == u"stock")
            KillWork::reduceStock(table, run, dialogs);
        else if (command == u"counter")
            KillWork::commitNumber(table, run);
        else if (command == u"edit")
            KillWork::editInGrid(table, k);
        else if (command == u"insert")
            KillWork::insertInGrid(table, k);
        else
            return 2;
        report(k);
    }
}

[[noreturn]] void work(const QStringList& order) {
    try {
        _exit(order.size() == 3 ? run(order[0], order[1], order[2].toLongLong()) : 2);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    _exit(3);
}

// Forks one worker for the order and passes its reports on until it is gone.
void serve(const QStringList& order) {
    int fds[2];
    if (::pipe(fds) != 0)
        _exit(6);
    const pid_t pid = ::fork();
    if (pid < 0)
        _exit(6);
    if (pid == 0) {
        ::close(fds[0]);
        ::close(STDIN_FILENO);
        reportFd = fds[1];
        work(order);
    }
    ::close(fds[1]);
    tell(0, pid);
    std::int64_t value = 0;
    std::size_t have = 0;
    for (;;) {
        const ssize_t n =
            ::read(fds[0], reinterpret_cast<char*>(&value) + have, sizeof value - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += std::size_t(n);
        if (have == sizeof value) {
            tell(1, value);
            have = 0;
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    tell(2, status);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The workers find the database driver loaded already.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        QString order = QString::fromLocal8Bit(line);
        if (order.endsWith(u'\n'))
            order.chop(1);
        serve(order.split(u'\t'));
    }
    return 0;
}
