/*
 * Lowers the soft file-size limit for one scope and restores the limit and the SIGXFSZ disposition
 * afterwards.
 */
#include "support/ScopedFileSizeLimit.h"

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The signal is ignored before the limit drops, so a write past the limit never meets the
    // default action that ends the process.
    signalSaved_ = sigaction(SIGXFSZ, &ignore, &savedSignal_) == 0;
    limitSaved_ = getrlimit(RLIMIT_FSIZE, &savedLimit_) == 0;
    if (!signalSaved_ || !limitSaved_)
        return;
    // Only the soft limit changes. Since the hard limit stays, the destructor may raise the soft
    // limit back.
    struct rlimit tiny = savedLimit_;
    tiny.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    if (limitSaved_)
        setrlimit(RLIMIT_FSIZE, &savedLimit_);
    if (signalSaved_)
        sigaction(SIGXFSZ, &savedSignal_, nullptr);
}
