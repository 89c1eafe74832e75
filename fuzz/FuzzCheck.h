#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run the way a crash does, so libFuzzer keeps the input that broke
// it. The message names the rule and the texts involved.
[[noreturn]] inline void fuzzFail(const char* rule, const QString& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", rule, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_REQUIRE(condition, detail)   \
    do {                                  \
        if (!(condition))                 \
            fuzzFail(#condition, detail); \
    } while (false)

inline QString fuzzText(const char* data, size_t size) {
    return QString::fromUtf8(data, qsizetype(size));
}
