#!/usr/bin/env bash
# Builds the program and starts it in its start folder, which gets the medium's registers
# the first time.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build/release" --target Quillmar2007 qm_medium_db
start="${QUILLMAR_START:-${XDG_DATA_HOME:-$HOME/.local/share}/Quillmar2007}"
mkdir -p "$start/DB"
# The medium's empty registers go in only where there are none: a user's registers stay as they are.
for db in "$top"/build/release/medium/db/*.db; do
  [ -e "$start/DB/$(basename "$db")" ] || cp "$db" "$start/DB/"
done
cd "$start"
exec "$top/build/release/app/Quillmar2007" "$@"
