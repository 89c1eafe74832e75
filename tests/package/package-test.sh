#!/usr/bin/env bash
# Builds the Debian package in its own Release tree, checks it with lintian,
# desktop-file-validate and appstreamcli, unpacks it into a temporary root and starts the
# unpacked program twice in a temporary home, the way its desktop menu entry starts it.
# Argument: the source folder.
set -euo pipefail
top="$(cd "$1" && pwd)"
build="$top/build/package"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF \
  "${launcher[@]}" >/dev/null
rm -f "$build"/quillmar2007_*.deb
cmake --build "$build" --target package
debs=("$build"/quillmar2007_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no package quillmar2007_<version>_amd64.deb"
deb="${debs[0]}"

echo "== lintian $(basename "$deb")"
lintian --fail-on error "$deb" || fail "lintian found errors"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"

for f in usr/bin/quillmar2007 usr/share/man/man1/quillmar2007.1.gz \
  usr/share/doc/quillmar2007/copyright usr/share/icons/hicolor/scalable/apps/quillmar2007.svg \
  usr/share/doc/quillmar2007/guide/{index.html,guide.css,pictures/02-menu.png} \
  usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quillmar2007.png; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
seeds=("$root"/usr/share/quillmar2007/*.db)
[ ${#seeds[@]} -eq 5 ] || fail "the package holds ${#seeds[@]} register files, not 5"

desktop="$root/usr/share/applications/quillmar2007.desktop"
echo "== desktop-file-validate"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
echo "== appstreamcli validate --no-net"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"

# The command and options of the menu entry, run from the unpacked tree, so the program must
# find its empty registers beside itself, not in a build tree.
read -r -a menu_command <<<"$(sed -n 's/^Exec=//p' "$desktop")"
[ "${menu_command[0]}" = quillmar2007 ] || fail "the menu entry runs ${menu_command[0]}"
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
start_from_menu() {
  env -u XDG_DATA_HOME -u QUILLMAR_START HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen timeout 120 \
    "$root/usr/bin/quillmar2007" "${menu_command[@]:1}" --check-start
}
expect_menu() {
  local title status=0
  title="$(start_from_menu)" || status=$?
  [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
  [ "$title" = "Quillmar 2007 - Меню" ] || fail "$1: the window shown was \"$title\", not the menu"
}

data="$home/.local/share/Quillmar2007"
echo "== first start"
expect_menu "first start"
for seed in "${seeds[@]}"; do
  copy="$data/DB/$(basename "$seed")"
  cmp -s "$seed" "$copy" || fail "$copy is not the package's empty register"
  # Checked on the mode bits: the test may run as root, for whom every file is writable.
  [ $(("0$(stat -c %a "$copy")" & 0200)) -ne 0 ] || fail "$copy is not writable by its owner"
done

sqlite3 "$data/DB/currency.db" "INSERT INTO currency VALUES ('USD', '0.92');"
echo "== second start"
expect_menu "second start"
[ "$(sqlite3 "$data/DB/currency.db" "SELECT \"Курс\" FROM currency WHERE \"Валута\" = 'USD';")" = 0.92 ] ||
  fail "the second start replaced the user's currency register"
echo "The package builds, passes its checks, and its program starts from the menu entry."
