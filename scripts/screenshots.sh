#!/usr/bin/env bash
# Builds both programs and saves a screenshot of every window, as a person would see it on a
# desktop, into the folder given (default: build/screenshots): the main program's windows along
# the road of one document, from the VAT question to the stored picture of the printed page,
# then the installer's launcher and agreement. The windows are drawn on a virtual X display.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/build/screenshots}"
build="$top/build/shots"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=ON \
  -DQM_ONLY_TESTS=screenshots >/dev/null
cmake --build "$build" --target qm_screenshots qm_install_screenshots
mkdir -p "$out"
# A screen tall enough for the whole A4 sheet; the real display server, not Qt's offscreen one.
export QT_QPA_PLATFORM=xcb
status=0
for program in qm_screenshots qm_install_screenshots; do
  xvfb-run -a -s "-screen 0 1280x1260x24" "$build/tests/screenshots/$program" "$out" || status=1
done
[ "$status" -eq 0 ] || echo "Some windows were not saved, or an error box came up: see above." >&2
exit "$status"
