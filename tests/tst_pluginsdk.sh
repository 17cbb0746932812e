#!/usr/bin/env bash
# The SDK as a user gets it: the "dev" component of this build installed into
# a prefix, the example plugin configured and built out of tree against it
# alone, and its laws and targets run on every engine this CPU has.
#
#   tst_pluginsdk.sh BUILD_DIR SOURCE_DIR PLUGINENGINES GENERATOR
set -euo pipefail

build=$1
source=$2
check=$3
generator=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --component dev --prefix "$work/prefix" >"$work/install.log"

# Nothing installed needs Qt or this source tree.
if grep -rlE '#include <Q|QtCore' "$work/prefix/include" >"$work/qt.txt"; then
    echo "FAIL: installed headers include Qt:" >&2
    cat "$work/qt.txt" >&2
    exit 1
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$source/examples/plugin" -B "$work/example" -G "$generator" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$work/prefix" "${launcher[@]}" \
    >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/example" -j2 >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
if grep -E 'warning:' "$work/build.log" >"$work/warnings.txt"; then
    echo "FAIL: the example plugin builds with warnings:" >&2
    cat "$work/warnings.txt" >&2
    exit 1
fi

# Its entry is all it exports: nothing of it can stand in for the program's
# own code, nor code built for one engine for another's.
exported=$(nm -D --defined-only "$work/example/deviated.so" | awk '{print $3}')
if [[ $exported != interception_bench_plugin ]]; then
    echo "FAIL: deviated.so exports more than its entry:" >&2
    echo "$exported" >&2
    exit 1
fi

"$check" "$work/example/deviated.so" deviated:drift deviated:step lead:step
