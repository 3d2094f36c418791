#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with warnings as errors and runs
# every test suite (headless widget suites and the real X session suite).
# Without arguments (the full run, as in CI) it then runs the unit suites
# again under ASan and UBSan (tools/sanitize.sh) and fuzzes each reader of
# outside input for 25 s (tools/fuzz.sh). Arguments go to the
# first ctest only.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/deps.sh" --tests
cmake -S "$here" -B "$here/build-tests" -G Ninja -DORVENNE_WERROR=ON -DORVENNE_TESTS=ON >/dev/null
cmake --build "$here/build-tests" -j2
(cd "$here/build-tests" && ctest --output-on-failure -j2 "$@")
[ $# -gt 0 ] && exit 0
sh "$here/tools/sanitize.sh"
sh "$here/tools/fuzz.sh" 25
