#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# install_tree.sh CMAKE BUILD_DIR VERSION_START "COMPANIONS": installs the build
# into a scratch prefix, checks where everything went and runs the installed
# orvenne --version with no display.
set -u
cmake=$1 build=$2 version=$3 companions=$4
root=$(mktemp -d "${TMPDIR:-/tmp}/orvenne-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$root/usr" >"$root/install.log" 2>&1 ||
  { cat "$root/install.log"; fail "cmake --install failed"; }

link=$(readlink "$root/usr/bin/orvenne") || fail "bin/orvenne is missing or not a link"
[ "$link" = "../lib/orvenne/orvenne" ] || fail "bin/orvenne points to '$link', expected ../lib/orvenne/orvenne"
for program in orvenne $companions; do
  [ -x "$root/usr/lib/orvenne/$program" ] || fail "lib/orvenne/$program is missing or not executable"
done
for file in share/applications/org.orvenne.Orvenne.desktop share/metainfo/org.orvenne.Orvenne.metainfo.xml \
            share/man/man1/orvenne.1 share/man/fr/man1/orvenne.1 share/doc/orvenne/copyright; do
  [ -f "$root/usr/$file" ] || fail "$file is missing"
done
# The icon at every hicolor size, each a PNG of exactly that many pixels
# (width and height are the big-endian words at bytes 16 and 20).
for size in 16 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.orvenne.Orvenne.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the ${size}x${size} icon is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims pixels"
done
grep -qx 'Icon=org.orvenne.Orvenne' "$root/usr/share/applications/org.orvenne.Orvenne.desktop" ||
  fail "the menu entry does not name the icon org.orvenne.Orvenne"
grep -qx 'Exec=orvenne --depuis-menu' "$root/usr/share/applications/org.orvenne.Orvenne.desktop" ||
  fail "the menu entry does not start orvenne --depuis-menu"

out=$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$root/usr/bin:/usr/bin:/bin" orvenne --version 2>&1)
status=$?
[ $status -eq 0 ] || fail "the installed orvenne --version ended with $status: $out"
case "$out" in
  "$version "*) ;;
  *) fail "the installed orvenne --version printed '$out', expected '$version ...'" ;;
esac
[ ! -e "$root/Orvenne.sqlite" ] || fail "orvenne --version made a sheet file"
echo "installed: $(cd "$root/usr" && find . -type f -o -type l | sort | tr '\n' ' ')"
echo "printed: $out"
