/*
 * Forks one worker per order line and relays its 8-byte reports to standard output as 16-byte
 * records of kind and value. `serve` gives each worker its own pipe, reassembles values that
 * arrive in pieces, and reports the wait status after the pipe reaches end of file. Workers write
 * through `reportFd`, which is set only in the forked child.
 */
#include "KillZygote.h"

#include "core/platform/AppError.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace KillZygote {
namespace {

// The worker's end of its report pipe.
int reportFd = -1;

// Loops over partial writes and interrupted calls; returns false on an error or a zero-byte write.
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

}  // namespace

// A worker that can no longer report ends with code 4.
void report(std::int64_t value) {
    if (!writeAll(reportFd, &value, sizeof value))
        _exit(4);
}

namespace {

// A record to the test: small enough to arrive whole.
void tell(std::int64_t kind, std::int64_t value) {
    const std::int64_t record[2] = {kind, value};
    if (!writeAll(STDOUT_FILENO, record, sizeof record))
        _exit(5);
}

// `_exit` ends the forked worker without running the atexit handlers or static destructors it
// copied from the parent.
[[noreturn]] void work(const Work& run, const QStringList& order) {
    try {
        _exit(run(order));
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    _exit(3);
}

// Forks one worker for the order and passes its reports on until it is gone.
void serve(const Work& run, const QStringList& order) {
    int fds[2];
    if (::pipe(fds) != 0)
        _exit(6);
    const pid_t pid = ::fork();
    if (pid < 0)
        _exit(6);
    // The worker closes the read end and standard input, so it cannot take the zygote's orders.
    if (pid == 0) {
        ::close(fds[0]);
        ::close(STDIN_FILENO);
        reportFd = fds[1];
        work(run, order);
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
        // A report split across reads is collected in `value` until all 8 bytes are there.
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

int serveOrders(const Work& work) {
    // Lines longer than 4095 bytes are split by `fgets` into several orders.
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        QString order = QString::fromLocal8Bit(line);
        if (order.endsWith(u'\n'))
            order.chop(1);
        serve(work, order.split(u'\t'));
    }
    return 0;
}

}  // namespace KillZygote
