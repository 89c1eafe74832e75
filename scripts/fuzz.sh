#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each from its committed seeds. Fails
# when any target crashes or breaks one of its invariants; the input that did it is left in
# <build>/artifacts. A target with a dictionary fuzz/<target>.dict is given it.
#
#   ./scripts/fuzz.sh [target ...]     (default: every target)
#
# Two ways to bound it:
# - by time (the default): FUZZ_SECONDS in all (600 by default), shared by the weights below.
#   How far this gets depends on the machine and its load; it is the long search a developer
#   runs before handing in a change. New inputs are kept in <build>/corpus, so that the next
#   run goes on from there. Each find is minimised (-minimize_crash=1) and committed with its
#   fix as a seed in fuzz/corpus/<target>.
# - by executions (FUZZ_RUNS=N, as the test command does): N runs per weight, with the fixed
#   seed FUZZ_SEED, starting from a fresh copy of the committed seeds alone, so that a run
#   gives the same result on every machine however fast. Two more things would make it differ
#   from one run to the next, and are turned off: the addresses of the process (the fuzzer
#   learns from the values the code compares, pointers among them), and the rereading of the
#   corpus folder every second (what it finds depends on the speed).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$top/build/fuzz}"
total="${FUZZ_SECONDS:-600}"
runs="${FUZZ_RUNS:-}"
compiler="${FUZZ_CXX:-clang++-14}"

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" "${launcher[@]}" >/dev/null
cmake --build "$build"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz-targets.txt"
fi
# Shares of the work. The line table's sequences of operations reach deep states slowly: from
# the seeds, a failed article whose description was only empty lines took 185,000 runs (some
# 340 seconds on two shared cores); every other target has one share.
declare -A weight=([fuzz_line_table]=14)
shares=0
for t in "${targets[@]}"; do
  shares=$((shares + ${weight[$t]:-1}))
done

# The targets that write files do so in a temporary folder: memory is faster than the disk and
# spares it the syncs of every settings write. The bounded run's fresh corpora go there too.
scratch="$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/qm-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export QT_QPA_PLATFORM=offscreen
# Qt's hash tables are seeded at random in every process; fixed, the same input takes the same
# paths from one run to the next.
export QT_HASH_SEED=0
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

mkdir -p "$build/artifacts"
failed=()
for t in "${targets[@]}"; do
  if [ -n "$runs" ]; then
    # A fresh folder holding a copy of the committed seeds: the run starts from them alone
    # and writes what it finds there, never into the seeds.
    work="$scratch/corpus/$t"
    mkdir -p "$work"
    cp -- "$top/fuzz/corpus/$t"/* "$work/"
    bound=(-runs="$((runs * ${weight[$t]:-1}))" -reload=0)
    seeds=("$work")
    fixed=(setarch "$(uname -m)" --addr-no-randomize)
    echo "== $t: ${bound[0]#-}"
  else
    # New inputs go to a working corpus in the build folder; the committed seeds stay as they are.
    work="$build/corpus/$t"
    mkdir -p "$work"
    per=$((total * ${weight[$t]:-1} / shares))
    [ "$per" -lt 1 ] && per=1
    bound=(-max_total_time="$per")
    seeds=("$work" "$top/fuzz/corpus/$t")
    fixed=()
    echo "== $t: ${per}s"
  fi
  dict=()
  [ -f "$top/fuzz/$t.dict" ] && dict=(-dict="$top/fuzz/$t.dict")
  # A fixed seed makes the mutations the same from one run to the next.
  if ! "${fixed[@]}" "$build/$t" -seed="${FUZZ_SEED:-2007}" "${bound[@]}" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="$build/artifacts/$t-" "${seeds[@]}" \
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
