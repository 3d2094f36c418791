#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the program and the tests need;
# packages already present are left alone, so a second run costs nothing.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config ccache
qt6-base-dev qt6-translations-l10n
libsqlite3-dev sqlite3 libxml2-dev libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev liberfa-dev tzdata
libx11-dev libxrandr-dev
fonts-crosextra-carlito fonts-liberation2"
# Only the test command needs these.
TEST_PACKAGES="dpkg-dev libgtest-dev libbenchmark-dev libjpeg-turbo-progs libopenjp2-tools
xvfb xauth openbox xdotool imagemagick x11-utils x11-xkb-utils procps python3
desktop-file-utils appstream groff-base poppler-utils libxml2-utils
clang libclang-rt-14-dev
dbus dbus-x11 at-spi2-core python3-pyatspi"

want="$PACKAGES"
[ "${1:-}" = "--tests" ] && want="$PACKAGES $TEST_PACKAGES"

missing=""
for p in $want; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
