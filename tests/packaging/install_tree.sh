#!/bin/sh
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
            share/man/man1/orvenne.1 share/man/fr/man1/orvenne.1; do
  [ -f "$root/usr/$file" ] || fail "$file is missing"
done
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
