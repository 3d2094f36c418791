#!/bin/sh
# debian_package.sh CPACK BUILD_DIR VERSION_START: builds the Debian package
# from the build, checks its control data (computed dependencies included),
# unpacks it into a scratch root and runs the unpacked orvenne --version there.
set -u
cpack=$1 build=$2 version=$3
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
            ./usr/share/icons/hicolor/16x16/apps/org.orvenne.Orvenne.png \
            ./usr/share/icons/hicolor/256x256/apps/org.orvenne.Orvenne.png; do
  echo "$listing" | grep -q " $path\( \|$\)" || fail "the package lacks $path"
done

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
out=$(cd "$work/root" && env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/orvenne" --version 2>&1)
status=$?
[ $status -eq 0 ] || fail "the unpacked orvenne --version ended with $status: $out"
case "$out" in
  "$version "*) ;;
  *) fail "the unpacked orvenne --version printed '$out', expected '$version ...'" ;;
esac
echo "package: $(basename "$deb"), printed: $out"
