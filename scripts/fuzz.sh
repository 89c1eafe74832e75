#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each from its seed corpus for a
# bounded time: FUZZ_SECONDS in all (default 600), shared by the weights below. Fails when any
# target crashes or breaks one of its invariants; the input that did it is left in
# <build>/artifacts. A target with a dictionary fuzz/<target>.dict is given it.
#
#   ./scripts/fuzz.sh [target ...]     (default: every target)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$top/build/fuzz}"
total="${FUZZ_SECONDS:-600}"
compiler="${FUZZ_CXX:-clang++-14}"

cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz-targets.txt"
fi
# Shares of the time. The line table's sequences of operations reach deep states slowly: from
# the seeds, a failed article whose description was only empty lines took 185,000 runs (some
# 340 seconds on two shared cores); every other target has one share.
declare -A weight=([fuzz_line_table]=14)
shares=0
for t in "${targets[@]}"; do
  shares=$((shares + ${weight[$t]:-1}))
done

# The targets that write files do so in a temporary folder: memory is faster than the disk and
# spares it the syncs of every settings write.
scratch="$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/qm-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

mkdir -p "$build/artifacts"
failed=()
for t in "${targets[@]}"; do
  # New inputs go to a working corpus in the build folder; the committed seeds stay as they are.
  work="$build/corpus/$t"
  mkdir -p "$work"
  per=$((total * ${weight[$t]:-1} / shares))
  [ "$per" -lt 1 ] && per=1
  dict=()
  [ -f "$top/fuzz/$t.dict" ] && dict=(-dict="$top/fuzz/$t.dict")
  echo "== $t: ${per}s"
  # A fixed seed makes the mutations the same from one run to the next.
  if ! "$build/$t" -seed="${FUZZ_SEED:-2007}" -max_total_time="$per" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="$build/artifacts/$t-" "$work" "$top/fuzz/corpus/$t" \
      >"$build/$t.log" 2>&1; then
    failed+=("$t")
    grep -E -A20 "invariant broken|ERROR: |SUMMARY" "$build/$t.log" | head -60 || true
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/artifacts)" >&2
  exit 1
fi
echo "Fuzzing: ${#targets[@]} targets, no faults found."
