#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, after
# a short fuzzing run of every target bounded by executions (FUZZ_RUNS per share, 1000 by
# default, with a fixed seed, from a fresh copy of the committed seeds; 0 skips it), so that
# the run gives the same result on every machine. The long fuzzing bounded by time is
# scripts/fuzz.sh alone.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
build="$top/build/sanitize"
# ccache, when there, lets several checkouts of the project share what they compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Every test, whatever subset a developer configured this build folder for before.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON \
  -DQM_BUILD_TESTS=ON -DQM_ONLY_TESTS= "${launcher[@]}" >/dev/null
cmake --build "$build"
if [ "${FUZZ_RUNS:-1000}" -gt 0 ]; then
  FUZZ_RUNS="${FUZZ_RUNS:-1000}" "$top/scripts/fuzz.sh"
fi
# The register tests also run against a real server: a throw-away cluster for this run only,
# stopped and removed however the run ends.
cluster="$(mktemp -d)"
printserver="$(mktemp -d)"
trap '"$top/scripts/pg-cluster.sh" stop "$cluster"; "$top/scripts/cups-server.sh" stop "$printserver"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
QM_TEST_SERVER="$("$top/scripts/pg-cluster.sh" start "$cluster")"
export QM_TEST_SERVER
export QM_TEST_SERVER_CONTROL="$top/scripts/pg-cluster.sh"
export QM_TEST_SERVER_DIR="$cluster"
# The print tests print on a real queue: a throw-away CUPS server with a PDF printer, beside the
# cluster and removed with it. Where it cannot run (it needs root) it says why and they skip.
status=0
printing="$("$top/scripts/cups-server.sh" start "$printserver")" || status=$?
if [ $status -eq 0 ]; then
  while IFS='=' read -r name value; do export "$name=$value"; done <<<"$printing"
elif [ $status -ne 3 ]; then
  exit $status
fi
export QT_QPA_PLATFORM=offscreen
# The leak checker's own reading of dynamically loaded libraries' thread-local blocks crashes
# this compiler's runtime once enough such libraries are loaded (a GUI test with the print and
# image plugins); without it the leak check still runs, and only grows stricter.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# A build that holds no tests is a failure, not a pass.
ctest --output-on-failure --no-tests=error -j2 "$@"
