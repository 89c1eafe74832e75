#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, each beside its baseline, after a note of
# the machine and its load. The windows are drawn on a virtual X display.
#
#   bench/scripts/run.sh [build folder]     (default: build/bench)
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build/bench}"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON \
  -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_model bench_registers bench_server_search bench_startup \
  bench_memory bench_document bench_print bench_record bench_backup

echo "== machine"
echo "cores: $(nproc)"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /'
grep MemTotal /proc/meminfo | awk '{printf "memory: %.1f GB\n", $2 / 1048576}'
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

export QT_QPA_PLATFORM=xcb
display() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

echo "== line table and words"
"$build/bench/model/bench_model"
echo "== register search"
"$build/bench/registers/bench_registers"
# Its own throw-away server cluster, stopped before the next benchmark starts.
"$top/bench/scripts/server-search.sh" "$build"
echo "== start-up, warm (the application object made before)"
display "$build/bench/app/bench_startup"
echo "== start-up, cold (a fresh process each, five of each, alternating)"
for _ in 1 2 3 4 5; do
  display "$build/bench/app/bench_startup" --once bare
  display "$build/bench/app/bench_startup" --once program
done
echo "== composition"
display "$build/bench/document/bench_document"
echo "== print step"
display "$build/bench/print/bench_print"
echo "== record of issued documents, 100 000 documents"
display "$build/bench/record/bench_record"

echo "== peak memory (the kernel's high-water mark of resident memory)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$build/bench/app/bench_memory" prepare "$data/few" 30
"$build/bench/app/bench_memory" prepare "$data/many" 100000
for run in bare "program $data/few" "goods $data/few" "goods $data/many"; do
  # shellcheck disable=SC2086  # the run is a mode and its folder
  display /usr/bin/time -f "  maximum resident set size %M kB" "$build/bench/app/bench_memory" $run
done
echo "== backup and check, beside sqlite3 .backup and zip"
"$build/bench/backup/bench_backup"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
