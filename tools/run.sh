#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Orvenne and its companion programs and starts
# it in the current directory
# (where it keeps Orvenne.sqlite).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DORVENNE_TESTS=OFF >/dev/null
cmake --build "$here/build"
exec "$here/build/app/orvenne"
