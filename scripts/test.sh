#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, after
# a bounded fuzzing run of every parser (FUZZ_SECONDS in all, 600 by default; 0 skips it).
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
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build "$build"
if [ "${FUZZ_SECONDS:-600}" -gt 0 ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-600}" "$top/scripts/fuzz.sh"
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
ctest --output-on-failure -j2 "$@"
