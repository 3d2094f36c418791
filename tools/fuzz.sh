#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every reader of outside input with libFuzzer under ASan and UBSan:
# the four picture decoders, the OAL import parser, coordinates and sheet
# times, the dates and times of --ciel, zone names and TZif files, the draft
# file, Carmelle's settings and saved ramps, typed searches, the catalogue's
# name lookup and a hostile sheet file opened by the store:
#   sh tools/fuzz.sh [SECONDS_PER_FORMAT] [FORMAT...]     (default 25 s, all of them)
# Builds the fuzz targets asked for, and nothing else, in build-fuzz with
# clang, starts from the seeds of tests/fuzz/corpus/
# and keeps what it learns in build-fuzz/corpus/. A crash, a leak, an
# allocation above 64 MB, a run above 2 s or a refusal without a reason stops
# the session with the input saved in build-fuzz/artifacts/ and status 1.
# Each format ends with a line "fuzz FORMAT: N executions, peak RSS M MB".
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-25}
[ $# -gt 0 ] && shift
formats=${*:-png jpeg jp2 bmp oal coordinates ciel zone draft carmelle search catalogue sheet_file}
build="$here/build-fuzz"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DORVENNE_FUZZ=ON -DORVENNE_WERROR=ON >/dev/null
targets=""
for format in $formats; do targets="$targets fuzz_$format"; done
# Quiet when it builds, but a build that fails shows why: a silent status 1
# would leave CI's reader nothing to go on.
mkdir -p "$build"
# shellcheck disable=SC2086 # one word per target
if ! cmake --build "$build" -j2 --target $targets >"$build/build.log" 2>&1; then
  echo "fuzz: the targets did not build, see $build/build.log"
  grep -E "error|FAILED|undefined reference" "$build/build.log" | head -20
  exit 1
fi
mkdir -p "$build/artifacts"
status=0
for format in $formats; do
  mkdir -p "$build/corpus/$format"
  log="$build/fuzz-$format.log"
  if ! ASAN_OPTIONS=allocator_may_return_null=0 "$build/tests/fuzz/fuzz_$format" \
      -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=1024 -timeout=10 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$format-" \
      "$build/corpus/$format" "$here/tests/fuzz/corpus/$format" >"$log" 2>&1; then
    status=1
    echo "fuzz $format: FAILED, see $log"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  echo "fuzz $format: ${runs:-?} executions, peak RSS ${peak:-?} MB"
done
exit $status
