#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs
# every test suite (headless widget suites and the real X session suite).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/deps.sh" --tests
cmake -S "$here" -B "$here/build-tests" -G Ninja -DORVENNE_WERROR=ON -DORVENNE_TESTS=ON >/dev/null
cmake --build "$here/build-tests" -j2
cd "$here/build-tests"
ctest --output-on-failure -j2 "$@"
