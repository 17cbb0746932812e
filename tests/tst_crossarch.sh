#!/usr/bin/env bash
# The golden digest on AArch64: cross-builds the core and pursuit-digest with
# Debian's g++-aarch64-linux-gnu against arm64 SLEEF (cmake/aarch64-linux-gnu.cmake,
# BENCH_CORE_ONLY), runs it under qemu-aarch64 on every engine it has, and
# compares its line with this machine's and with tests/golden/golden.txt, and
# so every law's against every target's (digest-LAW-TARGET) and every
# engagement model's (model-*).
# Also builds tst_laneops against the cross-built core and runs it there, and
# the example plugin with its check of every engine's bytes.
#
#   tst_crossarch.sh SOURCE_DIR CROSS_BUILD_DIR GENERATOR NATIVE_DIGEST
# Exit status 77 (skipped) only where the check cannot run: a machine that is
# not amd64, for which Debian's cross compiler is not set up here. On amd64 a
# missing cross compiler, arm64 SLEEF, arm64 nettle or qemu-aarch64 is a failure
# (BENCH_TEST_TOOLS=1 scripts/setup.sh installs them).
# CMAKE names the cmake to run (default: the one on PATH).
set -euo pipefail

source_dir=$1
build_dir=$2
generator=$3
native=$4
# shellcheck source=golden/golden.sh
source "$(dirname "${BASH_SOURCE[0]}")/golden/golden.sh"

host=$(dpkg --print-architecture 2>/dev/null || uname -m)
if [[ $host != amd64 ]]; then
    echo "skipped: the AArch64 cross build is set up for amd64 machines, and this one is $host"
    exit 77
fi
missing=()
command -v aarch64-linux-gnu-g++ >/dev/null || missing+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || missing+=(qemu-user)
[[ -e /usr/lib/aarch64-linux-gnu/pkgconfig/sleef.pc ]] || missing+=(libsleef-dev:arm64)
[[ -e /usr/lib/aarch64-linux-gnu/pkgconfig/nettle.pc ]] || missing+=(nettle-dev:arm64)
if ((${#missing[@]})); then
    echo "FAIL: missing ${missing[*]}, which this amd64 machine can install" \
        "(BENCH_TEST_TOOLS=1 scripts/setup.sh --install-only; arm64 SLEEF needs arm64 apt sources)" >&2
    exit 1
fi

# The cross build, in a folder of its own; incremental on a second run.
cmake=${CMAKE:-cmake}
start=$SECONDS
"$cmake" -S "$source_dir" -B "$build_dir" -G "$generator" -DBENCH_CORE_ONLY=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" >"$build_dir.log" 2>&1 \
    || { cat "$build_dir.log" >&2; exit 1; }
nice -n 10 "$cmake" --build "$build_dir" --target pursuit-digest >>"$build_dir.log" 2>&1 \
    || { cat "$build_dir.log" >&2; exit 1; }
echo "cross build: $((SECONDS - start)) s"

digest=$build_dir/tools/digest/pursuit-digest
if [[ $(file -L "$digest") != *'ARM aarch64'* ]]; then
    echo "FAIL: $digest is not an AArch64 program: $(file -L "$digest")" >&2
    exit 1
fi
# The loader of the cross toolchain's root and its own C library beside it:
# the multiarch libc6:arm64 may be another build, which that loader cannot use.
# SLEEF comes from the multiarch folder /usr/lib/aarch64-linux-gnu.
aarch64() {
    qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib "$@"
}

# Every lane operation on AArch64's engines against its scalar lane, as
# tst_laneops checks them on this machine: the test built against the
# cross-built core.
laneops=$build_dir/tst_laneops
core_libs=$(PKG_CONFIG_LIBDIR=/usr/lib/aarch64-linux-gnu/pkgconfig pkg-config --libs sleef nettle)
# shellcheck disable=SC2086 # the flags are words
aarch64-linux-gnu-g++ -std=c++17 -O2 -ffp-contract=off -Wall -Wextra \
    -I"$source_dir/pursuit/include" -I"$source_dir/pursuit" "$source_dir/tests/tst_laneops.cpp" \
    "$build_dir/pursuit/libpursuitcore.a" $core_libs -o "$laneops" >>"$build_dir.log" 2>&1 \
    || { cat "$build_dir.log" >&2; exit 1; }
status=0
if lanes=$(aarch64 "$laneops" 2>&1); then
    echo "$lanes" | sed 's/^/on AArch64 (qemu-aarch64): /'
else
    echo "$lanes" >&2
    echo "FAIL: the lane operations differ between AArch64's engines" >&2
    status=1
fi

# A plugin on AArch64: the example built for its engines (scalar and
# Advanced SIMD) against the cross-built core, loaded and run on each.
nice -n 10 "$cmake" --build "$build_dir" --target exampleplugin pluginengines >>"$build_dir.log" 2>&1 \
    || { cat "$build_dir.log" >&2; exit 1; }
if plugin=$(aarch64 "$build_dir/pluginengines" "$build_dir/exampleplugin.so" deviated:drift \
        deviated:step lead:step 2>&1); then
    echo "$plugin" | sed 's/^/plugin on AArch64 (qemu-aarch64): /'
else
    echo "$plugin" >&2
    echo "FAIL: the example plugin's engines differ on AArch64" >&2
    status=1
fi

here=$("$native")
want=$(golden_value digest)
if [[ $here != "$want" ]]; then
    golden_mismatch digest "pursuit-digest on this machine" "$here"
    status=1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t engines < <(aarch64 "$digest" --list-engines)
for engine in "${engines[@]}"; do
    start=$SECONDS
    got=$(aarch64 "$digest" --engine "$engine" -j 2 --bytes "$work/bytes" 2>&1) || true
    if [[ $got == "$want" && $got == "$here" ]]; then
        echo "same digest on AArch64 (qemu-aarch64), --engine $engine: $got ($((SECONDS - start)) s)"
    else
        golden_mismatch digest "pursuit-digest on AArch64 (qemu-aarch64), --engine $engine" "$got"
        status=1
    fi
    if [[ $got != "$(sha256sum <"$work/bytes" | cut -d' ' -f1)" ]]; then
        echo "FAIL: on AArch64, pursuit-digest's line differs from sha256sum of its bytes" >&2
        status=1
    fi
done
# Every law against every target motion, on every engine AArch64 runs.
start=$SECONDS
golden_digest_pairs "on AArch64 (qemu-aarch64)" "-j 2" "" -- aarch64 "$digest" || status=1
echo "every law against every target on AArch64: $((SECONDS - start)) s"
# The engagement models' digests (model-*), on every engine AArch64 runs.
golden_digest_models "on AArch64 (qemu-aarch64)" "-j 2" "" -- aarch64 "$digest" || status=1
exit $status
