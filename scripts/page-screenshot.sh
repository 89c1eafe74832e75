#!/usr/bin/env bash
# Builds the program and saves screenshots of a composed document page (a customer, two goods,
# a credit note), as a person would see it on a desktop, into the folder given (default:
# build/page-screenshot).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/build/page-screenshot}"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target qm_page_screenshot
# A screen tall enough for the whole A4 sheet.
xvfb-run -a -s "-screen 0 1280x1260x24" "$top/build/release/tests/page-screenshot/qm_page_screenshot" "$out"
