#!/usr/bin/env bash
# Fuzzes the reader of part files (what --merge takes from a shared file
# system) with libFuzzer for a while: builds the fuzz target with clang in a
# build folder of its own, seeds it with the parts in tests/fuzz/corpus and
# runs it. Exits non-zero when the fuzzer finds a crash, a leak or a broken
# round trip; the input that did it is left in the build folder.
#
#   FUZZ_SECONDS   how long to fuzz (default 60)
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_TO_RUN=${FUZZ_SECONDS:-60}

# The project's own packages first, then clang and its fuzzer runtime.
BUILD_DIR="$ROOT/build" "$ROOT/scripts/setup.sh" --install-only
missing=()
for package in clang libclang-rt-14-dev; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *'install ok installed'* ]] \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >&2
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBENCH_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" --target partfile-fuzzer >&2

corpus="$BUILD_DIR/fuzz-corpus"
mkdir -p "$corpus"
cp -n "$ROOT"/tests/fuzz/corpus/* "$corpus/"
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
"$BUILD_DIR/tests/partfile-fuzzer" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 "$corpus" 2>"$BUILD_DIR/fuzz.log" || {
    tail -n 40 "$BUILD_DIR/fuzz.log" >&2
    echo "fuzz.sh: the fuzzer found a failure (see $BUILD_DIR/fuzz.log)" >&2
    exit 1
}
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$BUILD_DIR/fuzz.log" >&2 || true
echo "fuzz.sh: $SECONDS_TO_RUN s of fuzzing, no failure" >&2
