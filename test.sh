#!/usr/bin/env bash
# Builds everything and runs every test suite.
#   bash test.sh              the normal build, in build/
#   bash test.sh --sanitize   the same with AddressSanitizer and UBSan, in build-asan/
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$here/build"
# Explicit, because run.sh configures the same folder without tests.
opts=(-DVIMBEL_BUILD_TESTS=ON -DVIMBEL_BUILD_BENCHMARKS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir="$here/build-asan"
    opts+=(-DVIMBEL_SANITIZE=ON -DVIMBEL_BUILD_BENCHMARKS=OFF)
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
bash "$here/scripts/build.sh" "$dir" "${opts[@]}"
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 600
