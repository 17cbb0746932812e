#!/usr/bin/env bash
# Builds the bench, runs it in a private Xvfb for a few seconds so that both
# trails show, and saves its window to docs/screenshot.png. Keys typed into the
# window as a user types them turn every overlay on (A, L, H, C, M), run at 4×
# (=, =) and pause (Space) just before the grab, so that the picture shows
# what the law sees and the status bar has figures to show.
#
#   SCREENSHOT_SECONDS   how long the bench runs before the grab (default 10)
#   SCREENSHOT_FILE      where to save (default docs/screenshot.png)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
SECONDS_TO_RUN=${SCREENSHOT_SECONDS:-10}
OUTPUT=${SCREENSHOT_FILE:-$ROOT/docs/screenshot.png}
TITLE="Vantorel - Control Panel"

BENCH_TEST_TOOLS=1 "$ROOT/scripts/setup.sh"
tool="$BUILD_DIR/tests/xwindowtool"

source "$ROOT/scripts/lib/xvfb.sh"
work=$(mktemp -d)
xvfb_pid=
bench_pid=
# Runs to the end whatever fails on the way: every process we started is
# stopped by its id and the temporary folder goes.
cleanup() {
    set +e
    if [[ -n $bench_pid ]]; then kill "$bench_pid" 2>/dev/null; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" screenshot.sh

QT_QPA_PLATFORM=xcb "$BUILD_DIR/app/interception-bench" >/dev/null &
bench_pid=$!
window=$("$tool" find "$TITLE" 60)
"$tool" key "$window" a l h c m equal equal
sleep "$SECONDS_TO_RUN"
"$tool" key "$window" space
sleep 0.5

mkdir -p "$(dirname "$OUTPUT")"
"$tool" grab "$window" "$OUTPUT"
"$tool" close "$window"
wait "$bench_pid"
bench_pid=
echo "screenshot.sh: saved $OUTPUT" >&2
