#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Runs the kill-test child program (KillChild.cpp) and kills it with SIGKILL at a chosen moment,
// as a power cut or the task manager would end the program.
//
// The child prepares its work, tells the parent it is ready and then changes a file over and
// over, reporting a number after each step it has completed, until it is killed. The parent
// waits `delay` from the moment the child is ready, kills it and gets the last report. Each
// child is a fresh process of a program of its own, so that every kill meets a process like the
// real one and the test process stays small however often it kills.
namespace KillHarness {

struct Outcome {
    bool killed = false;  // ended by our SIGKILL after it was ready, not on its own
    int exitCode = 0;     // when it ended on its own
    int reports = 0;
    std::optional<std::int64_t> lastReport;
    // When the first reports came, counted from the moment the child was ready.
    std::vector<std::chrono::microseconds> reportTimes;
};

Outcome runAndKill(const QStringList& arguments, std::chrono::microseconds delay);

// The first child of a test runs this long; the time its first steps took sets the span over
// which the later kills are spread, so that they fall anywhere in a child's first few steps on
// a slow machine as on a fast one.
constexpr std::chrono::milliseconds kTimingRun{300};
std::chrono::microseconds killSpan(const Outcome& timingRun, int reportsPerStep);

// A template for the temporary folders of the kill tests. A kill leaves in a file what the
// killed process had handed to the kernel, synced or not: surviving a kill needs no sync, and a
// folder in memory spares the tests the disk's sync times. Without one, the system's temporary
// folder serves.
QString scratchTemplate();

}  // namespace KillHarness
