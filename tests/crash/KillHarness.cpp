/*
 * Drives the kill-test child program and turns its records into an `Outcome`. `Zygote` starts the
 * child once, writes each order to its standard input and reads its fixed-size records back.
 * `runAndKill` waits with no deadline until the worker reports ready, then arms a deadline of
 * `delay`. When that passes it sends SIGKILL and reads on until the worker's wait status arrives.
 * `killSpan` turns the report times of a timing run into the span for later kills, and
 * `scratchTemplate` picks where the temporary folders go.
 */
#include "KillHarness.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace KillHarness {

namespace {

// The child program, started once and kept for every kill of the test program: it forks the
// workers and passes their records on (see KillChild.cpp).
class Zygote {
public:
    // `orders` carries lines to the child's standard input and `records` carries its standard
    // output back.
    Zygote() {
        int orders[2];
        int records[2];
        if (::pipe(orders) != 0 || ::pipe(records) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The dup2 actions must come before the closes: the child keeps only its standard input
        // and output, so no stray pipe end holds a pipe open.
        posix_spawn_file_actions_adddup2(&actions, orders[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, records[1], STDOUT_FILENO);
        for (int fd : {orders[0], orders[1], records[0], records[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        char* argv[] = {const_cast<char*>(QM_KILL_CHILD), nullptr};
        const int spawned = posix_spawn(&pid_, QM_KILL_CHILD, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(orders[0]);
        ::close(records[1]);
        orders_ = orders[1];
        records_ = records[0];
        if (spawned != 0)
            throw std::runtime_error("the kill-test child cannot be started");
    }

    // Closing `orders_` ends the child's standard input, so its order loop returns and the child
    // exits; `waitpid` then reaps it, retrying when a signal interrupts it.
    ~Zygote() {
        ::close(orders_);
        ::close(records_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }

    void order(const QStringList& parts) {
        const QByteArray line = parts.join(u'\t').toLocal8Bit() + '\n';
        // Each order is one tab-joined line; a short write counts as failure rather than being
        // retried.
        if (::write(orders_, line.constData(), std::size_t(line.size())) != line.size())
            throw std::runtime_error("the kill-test child takes no orders");
    }

    // The next record, or nothing when `deadline` passes first.
    std::optional<std::array<std::int64_t, 2>> next(
        std::optional<std::chrono::steady_clock::time_point> deadline) {
        using Clock = std::chrono::steady_clock;
        // `have_` and `record_` keep the bytes across calls, so a deadline that passes in the
        // middle of a record loses nothing.
        while (have_ < sizeof record_) {
            int timeout = -1;
            if (deadline) {
                const auto now = Clock::now();
                if (now >= *deadline)
                    return std::nullopt;
                // The wait is rounded up to whole milliseconds, so `poll` never wakes just before
                // the deadline and spins with a zero timeout.
                timeout =
                    int(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
            }
            pollfd p{records_, POLLIN, 0};
            const int r = ::poll(&p, 1, timeout);
            if (r < 0 && errno != EINTR)
                throw std::runtime_error("poll failed");
            // A timeout loops back to the deadline check above; an interrupted `poll` simply polls
            // again.
            if (r <= 0)
                continue;
            const ssize_t n = ::read(records_, reinterpret_cast<char*>(record_.data()) + have_,
                                     sizeof record_ - have_);
            if (n < 0 && errno == EINTR)
                continue;
            // A read of zero bytes means the child closed its standard output.
            if (n <= 0)
                throw std::runtime_error("the kill-test child is gone");
            have_ += std::size_t(n);
        }
        have_ = 0;
        return record_;
    }

private:
    pid_t pid_ = 0;
    int orders_ = -1;
    int records_ = -1;
    std::array<std::int64_t, 2> record_{};
    std::size_t have_ = 0;
};

// These values match the record kinds 0, 1 and 2 that KillZygote writes.
enum Record : std::int64_t { WorkerStarted = 0, Report = 1, WorkerGone = 2 };
constexpr std::int64_t kReady = -1;
// A child's first steps are slower than the later ones (its pages are copied as it touches
// them): the span covers this many steps as a fresh child makes them.
constexpr int kSpannedSteps = 6;
// Caps `reportTimes`, so a long timing run stores at most 64 times.
constexpr std::size_t kTimedReports = 64;

}  // namespace

Outcome runAndKill(const QStringList& arguments, std::chrono::microseconds delay) {
    // The child is started on the first call and kept for the life of the test process; its
    // destructor runs at exit.
    static Zygote zygote;
    zygote.order(arguments);
    Outcome outcome;
    bool ready = false;
    pid_t worker = 0;
    std::optional<int> status;
    std::chrono::steady_clock::time_point readyAt;
    // Until the worker is ready (or gone), then until the delay has passed.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    while (!status) {
        const auto record = zygote.next(deadline);
        // Only an armed deadline can run out. The worker gets SIGKILL, and the deadline is dropped
        // so the loop then waits without limit for its wait status.
        if (!record) {
            ::kill(worker, SIGKILL);
            deadline.reset();
            continue;
        }
        const std::int64_t value = (*record)[1];
        switch ((*record)[0]) {
            case WorkerStarted:
                worker = pid_t(value);
                break;
            case Report:
                // Every kill delay counts from this moment, after the worker's preparation.
                if (value == kReady) {
                    ready = true;
                    readyAt = std::chrono::steady_clock::now();
                    deadline = readyAt + delay;
                } else {
                    outcome.lastReport = value;
                    ++outcome.reports;
                    if (outcome.reportTimes.size() < kTimedReports)
                        outcome.reportTimes.push_back(
                            std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - readyAt));
                }
                break;
            case WorkerGone:
                status = int(value);
                break;
        }
    }
    // A worker that exited on its own, or died before it was ready, does not count as killed.
    outcome.killed = ready && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    outcome.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return outcome;
}

std::chrono::microseconds killSpan(const Outcome& timingRun, int reportsPerStep) {
    const std::vector<std::chrono::microseconds>& times = timingRun.reportTimes;
    // For example, with 2 reports per step, `wanted` is 12. With 4 times ending at 8000 µs, the
    // span is 8000 × 12 / 4 = 24000 µs. With no times at all it is 300000 µs.
    const std::size_t wanted = std::size_t(kSpannedSteps * reportsPerStep);
    const std::chrono::microseconds span = times.empty() ? std::chrono::microseconds(kTimingRun)
                                           : times.size() >= wanted
                                               ? times[wanted - 1]
                                               : times.back() * long(wanted) / long(times.size());
    // The span is held between 1 ms and 300 ms.
    return std::clamp(span, std::chrono::microseconds(1000), std::chrono::microseconds(300000));
}

QString scratchTemplate() {
    // A writable /dev/shm keeps the folders in memory; otherwise the system's temporary folder is
    // used.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString root =
        memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return root + QStringLiteral("/qm-kill-XXXXXX");
}

}  // namespace KillHarness
