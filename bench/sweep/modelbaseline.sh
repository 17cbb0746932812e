#!/usr/bin/env bash
# Builds model-benchmark (bench/sweep/modelbenchmark.cpp of this tree) against
# the core of another commit, to run beside this build's as its --baseline:
#
#   bench/sweep/modelbaseline.sh [REF [DIR]]
#
# REF defaults to main, DIR to a new temporary directory; the core is built
# there as the bench builds it (RelWithDebInfo, core only, at most two jobs),
# and the last line printed is the program's path. Then, for example:
#
#   build/bench/sweep/model-benchmark --baseline "$(bench/sweep/modelbaseline.sh main /tmp/base | tail -1)"
set -euo pipefail

ref=${1:-main}
dir=${2:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$dir/src"
git -C "$here" archive "$ref" | tar -x -C "$dir/src"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBENCH_CORE_ONLY=ON \
    "${launcher[@]}" >"$dir/configure.log"
cmake --build "$dir/build" --target pursuitcore -j2 >"$dir/build.log"
read -r -a sleef <<<"$(pkg-config --libs sleef nettle)"
c++ -O2 -g -std=c++17 -I"$dir/src/pursuit/include" -I"$dir/src/pursuit" "$here/bench/sweep/modelbenchmark.cpp" \
    "$dir/build/pursuit/libpursuitcore.a" "${sleef[@]}" -ldl -o "$dir/model-benchmark"
echo "$dir/model-benchmark"
