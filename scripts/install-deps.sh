#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-image-formats-plugins
  libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth imagemagick time ccache poppler-utils
  dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream pandoc
  postgresql libqt6sql6-psql libpq-dev
  cups printer-driver-cups-pdf qt6-translations-l10n locales libarchive-dev libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The tests run under the users' locale too: bg_BG.UTF-8, made once from the locales package.
if ! locale -a | grep -qix 'bg_BG\.utf-\?8'; then
  echo "Generating the locale bg_BG.UTF-8"
  $sudo localedef -i bg_BG -c -f UTF-8 -A /usr/share/locale/locale.alias bg_BG.UTF-8
fi
