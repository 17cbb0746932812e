#!/usr/bin/env bash
# Sets everything up and runs the whole test suite, headless.
#
#   scripts/test.sh              the suite on the normal build
#   scripts/test.sh --sanitize   the suite built with ASan and UBSan
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ ${1:-} == --sanitize ]]; then
    export BUILD_DIR=${BUILD_DIR:-$ROOT/build-sanitize}
    export BUILD_TYPE=Debug
    export CMAKE_EXTRA="-DBENCH_SANITIZE=ON"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR

BENCH_TEST_TOOLS=1 "$ROOT/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j"$(nproc)"
