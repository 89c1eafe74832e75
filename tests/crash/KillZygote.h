#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

// The protocol of the kill-test children (see KillHarness.h): a child program takes orders on
// its standard input, one a line with tabs between its parts, and for each forks a worker that
// runs the order until the test kills it. On its standard output it writes records of two
// numbers: (0, worker's process id), (1, a report) and (2, the worker's wait status) once the
// worker is gone.
namespace KillZygote {

// Runs one order in a worker; returns the worker's exit code when it ends by itself. An error
// it throws is written to the standard error and ends the worker with code 3.
using Work = std::function<int(const QStringList& order)>;

// A report from the worker: -1 when it is ready to be killed, then the number of each step it
// has completed.
void report(std::int64_t value);

// Serves the orders until the standard input ends.
int serveOrders(const Work& work);

}  // namespace KillZygote
