#!/usr/bin/env bash
# Builds the program and saves screenshots of its screens, as a person would see them on a
# desktop, into the folder given (default: build/screenshots).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/build/screenshots}"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target qm_screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build/release/tests/screenshots/qm_screenshots" "$out"
