#!/usr/bin/env bash
# The window's speed under a real X server: the real interception-bench in a
# private Xvfb, set by keys as a user sets it to 8× with every overlay on, for
# MINUTES minutes; then paused for a minute. Prints, for the first and the last
# minute, the frame timer's events and the ticks per second, the program's CPU
# time as a share of one core, and its resident memory; and the CPU share
# while paused. Measures, asserts nothing.
#
#   bench/window/window-bench.sh [--minutes N] [BUILD_DIR]
#
# The timer events are counted inside the program by the timerprobe plugin
# (this folder), which Qt loads by its own -plugin option. Every process the
# script starts is stopped by its recorded id, whatever fails on the way.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
MINUTES=10
PAUSED_SECONDS=60
if [[ ${1:-} == --minutes ]]; then MINUTES=$2; shift 2; fi
BUILD_DIR=${1:-$ROOT/build}
program=$BUILD_DIR/app/interception-bench
tool=$BUILD_DIR/tests/xwindowtool
plugins=$BUILD_DIR/bench/window/plugins
for file in "$program" "$tool" "$plugins/generic/libtimerprobe.so"; do
    [[ -e $file ]] || { echo "window-bench.sh: $file is missing: build interception-bench, xwindowtool and timerprobe" >&2; exit 2; }
done
TITLE="Vantorel - Control Panel"
TICKS_PER_SECOND=$(getconf CLK_TCK)

source "$ROOT/scripts/lib/xvfb.sh"
work=$(mktemp -d)
xvfb_pid=
bench_pid=
cleanup() {
    set +e
    if [[ -n $bench_pid ]]; then kill "$bench_pid" 2>/dev/null; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" window-bench.sh

TIMERPROBE_OUTPUT=$work/probe.csv QT_PLUGIN_PATH=$plugins QT_QPA_PLATFORM=xcb \
    "$program" -plugin timerprobe >/dev/null &
bench_pid=$!
window=$("$tool" find "$TITLE" 60)
# Every overlay, markers on top, and 8×: = three times from 1×.
"$tool" key "$window" a l h c m equal equal equal

# One sample: seconds since the start, the program's CPU seconds, its resident KiB.
sample() {
    local stat cpu rss
    stat=$(cut -d' ' -f14,15 "/proc/$bench_pid/stat")
    cpu=$(( ${stat% *} + ${stat#* } ))
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$bench_pid/status")
    echo "$(date +%s.%N),$cpu,$rss"
}

echo "window-bench: $MINUTES min at 8x with every overlay, then ${PAUSED_SECONDS} s paused" >&2
: >"$work/samples.csv"
for ((s = 0; s <= MINUTES * 60; s += 5)); do
    sample >>"$work/samples.csv"
    [[ $s -lt $((MINUTES * 60)) ]] && sleep 5
done
cp "$work/probe.csv" "$work/probe-running.csv"

"$tool" key "$window" space
sleep 2
paused_start=$(sample)
sleep "$PAUSED_SECONDS"
paused_end=$(sample)
probe_paused_lines=$(tail -n 3 "$work/probe.csv")

"$tool" close "$window"
wait "$bench_pid"
bench_pid=

# Figures over a window of samples [from, to) seconds after the first sample.
awk -F, -v hz="$TICKS_PER_SECOND" -v minutes="$MINUTES" '
    NR == 1 { t0 = $1 }
    { t[NR] = $1 - t0; cpu[NR] = $2; rss[NR] = $3; n = NR }
    END {
        last = minutes * 60
        split("0 60 " (last - 60) " " last, edges, " ")
        for (w = 0; w < 2; ++w) {
            from = edges[1 + 2 * w]; to = edges[2 + 2 * w]
            first = 0; final = 0
            for (i = 1; i <= n; ++i) {
                if (!first && t[i] >= from - 0.5) first = i
                if (t[i] <= to + 0.5) final = i
            }
            printf "%s minute: CPU %.1f %% of a core, resident %.1f MiB -> %.1f MiB\n",
                   w == 0 ? "first" : "last",
                   100 * (cpu[final] - cpu[first]) / hz / (t[final] - t[first]),
                   rss[first] / 1024, rss[final] / 1024
        }
    }' "$work/samples.csv"

awk -F, -v minutes="$MINUTES" '
    { ms[NR] = $1; ev[NR] = $2; tk[NR] = $3; n = NR }
    END {
        last = minutes * 60000
        for (w = 0; w < 2; ++w) {
            from = w == 0 ? 0 : last - 60000; to = w == 0 ? 60000 : last
            first = 0; final = 0
            for (i = 1; i <= n; ++i) {
                if (!first && ms[i] >= from) first = i
                if (ms[i] <= to) final = i
            }
            s = (ms[final] - ms[first]) / 1000
            printf "%s minute: %.2f timer events/s, %.1f ticks/s (%.2f ticks per event)\n",
                   w == 0 ? "first" : "last", (ev[final] - ev[first]) / s,
                   (tk[final] - tk[first]) / s, (tk[final] - tk[first]) / (ev[final] - ev[first])
        }
        printf "whole run: %.2f timer events/s over %.0f s; slowest second: %d events\n",
               (ev[n] - ev[1]) / ((ms[n] - ms[1]) / 1000), (ms[n] - ms[1]) / 1000, slowest()
    }
    function slowest(   i, m) { m = 1e9; for (i = 2; i <= n; ++i) if (ev[i] - ev[i-1] < m) m = ev[i] - ev[i-1]; return m }
    ' "$work/probe-running.csv"

awk -F, -v hz="$TICKS_PER_SECOND" -v a="$paused_start" -v b="$paused_end" 'BEGIN {
    split(a, x, ","); split(b, y, ",")
    printf "paused: CPU %.2f %% of a core over %.0f s, resident %.1f MiB\n",
           100 * (y[2] - x[2]) / hz / (y[1] - x[1]), y[1] - x[1], y[3] / 1024 }'
echo "paused, the probe's last lines (ms, events, ticks):" $probe_paused_lines
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"
