#!/usr/bin/env bash
# Builds the server search benchmark (Release) and runs it on a throw-away PostgreSQL cluster made
# for this run in a temporary folder: the search on a goods register of 100 000 records on the
# server, beside the same register as a file, with the machine's load before and after. The
# cluster is stopped and removed however the run ends.
#
#   bench/scripts/server-search.sh [build folder] [benchmark options...]   (default: build/bench)
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build/bench}"
shift || true
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON \
  -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_server_search

cluster="$(mktemp -d)"
trap '"$top/scripts/pg-cluster.sh" stop "$cluster"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
QM_TEST_SERVER="$("$top/scripts/pg-cluster.sh" start "$cluster")"
export QM_TEST_SERVER
export QM_TEST_SERVER_CONTROL="$top/scripts/pg-cluster.sh"
export QM_TEST_SERVER_DIR="$cluster"

echo "== register search, 100 000 goods: on the server and in a file"
echo "server: PostgreSQL $(psql "$QM_TEST_SERVER" -Atc 'SHOW server_version'), on a Unix socket of this machine"
echo "load before: $(uptime)"
"$build/bench/registers/bench_server_search" "$@"
echo "load after: $(uptime)"
