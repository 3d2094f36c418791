#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with warnings as errors and runs every test
# suite (headless widget suites and the real X session suite).
#
# Without arguments (the full run, as in CI) every stage builds only what it
# runs, and every suite runs once: the X session's scenarios and the packaging
# checks on the programs of build-tests, the unit suites under ASan and UBSan
# (tools/sanitize.sh, build-sanitize), then each fuzz target, one for every
# reader of outside input, for 25 s (tools/fuzz.sh, build-fuzz). Each stage
# ends with its time.
#
# With arguments, build-tests is built whole and they go to its ctest, e.g.
# sh tools/test.sh -R store, which runs the unit suites unsanitized too.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/deps.sh" --tests
cmake -S "$here" -B "$here/build-tests" -G Ninja -DORVENNE_WERROR=ON -DORVENNE_TESTS=ON >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/build-tests" -j2
  cd "$here/build-tests"
  exec ctest --output-on-failure -j2 "$@"
fi

start=$(date +%s)
stage_start=$start
stage_done() {
  now=$(date +%s)
  echo "== $1: $((now - stage_start)) s (total $((now - start)) s)"
  stage_start=$now
}
cmake --build "$here/build-tests" -j2 --target orvenne_session_programs
(cd "$here/build-tests" && ctest --output-on-failure -j2 -L "e2e|packaging")
stage_done "programs built, X session and packaging checks"
sh "$here/tools/sanitize.sh"
stage_done "unit suites under ASan and UBSan"
sh "$here/tools/fuzz.sh" 25
stage_done "fuzzing"
