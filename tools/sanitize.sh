#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the unit suites, and the programs they run, with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize and runs them there (the
# end-to-end scenarios and the packaging checks run in the normal build only,
# so neither is built here). Any sanitizer report fails the run. Extra
# arguments go to ctest, e.g. sh tools/sanitize.sh -R pictures
#
# clang builds this tree: g++ takes two to eight times as long to compile the
# same code with ASan and UBSan at -O2 -g.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-sanitize"
# A tree left configured with another compiler cannot change it in place.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja \
  -DORVENNE_WERROR=ON -DORVENNE_TESTS=ON -DORVENNE_SANITIZE=ON >/dev/null
cmake --build "$build" -j2 --target orvenne_unit_suites
cd "$build"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j2 -LE "e2e|packaging" "$@"
