#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# debian_package.sh CPACK BUILD_DIR VERSION_START COPYRIGHT: builds the Debian
# package from the build, checks its control data (computed dependencies
# included), installs it with dpkg into a scratch root, checks the installed
# copyright file is COPYRIGHT in the machine-readable format, runs the
# installed orvenne --version there, and purges it, leaving nothing behind.
set -u
cpack=$1 build=$2 version=$3 copyright=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/orvenne-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/orvenne_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no orvenne_*.deb was made"; }

depends=$(dpkg-deb --field "$deb" Depends) || fail "the package has no control data"
echo "Depends: $depends"
for lib in libqt6widgets6 libsqlite3 libpng16 libjpeg62-turbo libopenjp2-7 libc6 fonts-crosextra-carlito; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
listing=$(dpkg-deb --contents "$deb") || fail "the package cannot be listed"
for path in ./usr/bin/orvenne ./usr/lib/orvenne/orvenne ./usr/lib/orvenne/Selvane ./usr/lib/orvenne/Carmelle \
            ./usr/share/applications/org.orvenne.Orvenne.desktop ./usr/share/man/man1/orvenne.1 \
            ./usr/share/doc/orvenne/copyright \
            ./usr/share/icons/hicolor/16x16/apps/org.orvenne.Orvenne.png \
            ./usr/share/icons/hicolor/256x256/apps/org.orvenne.Orvenne.png; do
  echo "$listing" | grep -q " $path\( \|$\)" || fail "the package lacks $path"
done

# Installed and removed by dpkg itself in a scratch root. The root's package
# database starts as a copy of this machine's list of installed packages (the
# list only, not their files), so the computed dependencies must be met by
# what is really installed here, as apt would demand; there are no maintainer
# scripts to run inside the root. dpkg's notes about the missing file lists of
# those packages are left out of what is shown.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" ||
  fail "cannot make the scratch root"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status" && : >"$root/var/lib/dpkg/available" ||
  fail "cannot copy the package list into the scratch root"
dpkg_root() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless "$@" >"$work/dpkg.log" 2>&1
  dpkg_status=$?
  grep -v "files list file for package" "$work/dpkg.log"
  return $dpkg_status
}
out=$(dpkg_root -i "$deb") || fail "dpkg -i into the scratch root failed: $out"
state=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' orvenne 2>&1)
[ "$state" = "installed" ] || fail "after dpkg -i the package is '$state', not installed"

# Debian's copyright format 1.0: a header naming the format, every file under
# GPL-3.0-or-later unless a later paragraph says otherwise, and each licence a
# Files paragraph names spelt out in a License paragraph of its own.
installed="$root/usr/share/doc/orvenne/copyright"
[ -f "$installed" ] || fail "the installed package has no /usr/share/doc/orvenne/copyright"
cmp -s "$installed" "$copyright" || fail "the installed copyright file differs from $copyright"
problem=$(awk '
  function close_paragraph() {
    if (n == 1 && format != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
      print "the first paragraph names the format \"" format "\""
    if (files != "" && licence == "") print "Files: " files " names no licence"
    else if (files != "") { used[licence] = 1; if (files == "*") catchall = licence }
    else if (n > 1 && licence != "") { if (lines == 0) print "licence " licence " has no text"; spelt[licence] = 1 }
    files = ""; licence = ""; lines = 0; open = 0
  }
  /^[ \t]*$/ { if (open) close_paragraph(); next }
  { if (!open) { open = 1; n++ } }
  /^Format:/  { format = $2 }
  /^Files:/   { files = substr($0, 8) }
  /^License:/ { licence = $2 }
  /^ /        { if (licence != "" && files == "") lines++ }
  END {
    if (open) close_paragraph()
    if (catchall != "GPL-3.0-or-later") print "Files: * is under \"" catchall "\", not GPL-3.0-or-later"
    for (l in used) if (!(l in spelt)) print "licence " l " is named but never spelt out"
  }' "$installed")
[ -z "$problem" ] || fail "the copyright file is not in the machine-readable format: $problem"

out=$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orvenne" --version 2>&1)
status=$?
[ $status -eq 0 ] || fail "the installed orvenne --version ended with $status: $out"
case "$out" in
  "$version "*) ;;
  *) fail "the installed orvenne --version printed '$out', expected '$version ...'" ;;
esac
printed=$out

out=$(dpkg_root --purge orvenne) || fail "dpkg --purge in the scratch root failed: $out"
left=$(cd "$root" && find . -mindepth 1 ! -path ./var ! -path ./var/lib ! -path './var/lib/dpkg' ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "after dpkg --purge the scratch root still holds: $left"
state=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' orvenne 2>/dev/null)
[ "$state" = "not-installed" ] || [ -z "$state" ] || fail "after dpkg --purge the package is '$state'"
echo "package: $(basename "$deb"), installed and purged in a scratch root, printed: $printed"
