#!/usr/bin/env bash
# Builds the program and starts it in the user's data folder, which gets the medium's registers
# the first time. The program itself knows the folder (--user-folder), so the pictures of
# printed pages land beside the registers it starts with.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >/dev/null
# The user guide too, which F1 opens.
cmake --build "$top/build/release" --target Quillmar2007 qm_medium_db qm_guide
exec "$top/build/release/app/quillmar2007" --user-folder "$@"
