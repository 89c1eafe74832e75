#!/usr/bin/env bash
# Builds the program and starts it, with the folder this is run from as its start folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build/release" --target Quillmar2007
start="${QUILLMAR_START:-${XDG_DATA_HOME:-$HOME/.local/share}/Quillmar2007}"
mkdir -p "$start"
cd "$start"
exec "$top/build/release/app/Quillmar2007" "$@"
