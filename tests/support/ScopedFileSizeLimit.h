#pragma once

#include <sys/resource.h>
#include <csignal>

// Limits the size of the files the process writes to `bytes` until the end of the scope, with
// SIGXFSZ ignored so that a write past the limit fails instead of ending the process. Both the
// limit and the signal's former disposition come back at the end, whatever the test did.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool active() const { return active_; }

private:
    struct rlimit savedLimit_ {};
    struct sigaction savedSignal_ {};
    bool limitSaved_ = false;
    bool signalSaved_ = false;
    bool active_ = false;
};
