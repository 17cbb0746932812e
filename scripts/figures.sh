#!/usr/bin/env bash
# Regenerates the README's figures of the headless tools from fixed seeds:
# the default sweep's heatmaps, the envelope at two settings, one traced
# escape, the default comparison of laws and targets and the comparisons over
# the seeker's noise and the airframe's lag, and the Python example study's
# figure. Every figure is reproducible bit for bit, on any x86-64 machine (the
# study's with Debian 12's matplotlib).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
"$ROOT/scripts/setup.sh"

sweep="$BUILD_DIR/tools/sweep/interception-sweep"
trace="$BUILD_DIR/tools/trace/interception-trace"
docs="$ROOT/docs"
seed=2026
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The default sweep, painted three ways.
"$sweep" --seed "$seed" -o "$work/sweep.csv" --heatmap "$docs/sweep-capture-rate.png"
"$sweep" --seed "$seed" -o /dev/null --heatmap "$docs/sweep-median-time.png" \
    --heatmap-metric median-time
"$sweep" --seed "$seed" -o /dev/null --heatmap "$docs/sweep-miss-distance.png" \
    --heatmap-metric miss-distance

# The envelope at the starting gains and at a setting that fails often.
"$sweep" --envelope --seed "$seed" -o /dev/null --heatmap "$docs/envelope-0.75-1.0.png"
"$sweep" --envelope -c 1.60 -t 3.0 --seed "$seed" -o /dev/null \
    --heatmap "$docs/envelope-1.60-3.0.png"

# The first escape of the sweep's cell (1.60, 3.0), traced.
escape=$(awk -F, '$1 == "1.60" && $2 == "3.0" { print $NF }' "$work/sweep.csv")
echo "figures.sh: the first escape of cell (1.60, 3.0) is engagement $escape" >&2
"$trace" -c 1.60 -t 3.0 --seed "$seed" --engagement "$escape" -o /dev/null \
    --picture "$docs/trace-escape.png"
# Which law, against which target: the default comparison, its CSV kept
# beside the picture; its report of the 0.99 turn speeds goes to standard error.
"$sweep" --compare --seed "$seed" -o "$docs/compare.csv" --heatmap "$docs/compare.png"
# Which law survives an imperfect seeker: the comparison over the seeker's
# noise, bare and with the law's rates filtered, and over the airframe's lag.
"$sweep" --compare --over noise=0:4:1 -t 2.0 --seed "$seed" -o "$docs/compare-noise.csv" \
    --heatmap "$docs/compare-noise.png"
"$sweep" --compare --over noise=0:4:1 -t 2.0 --param filter=3 --seed "$seed" \
    -o "$docs/compare-noise-filter.csv"
"$sweep" --compare --over lag=0:10:2 -t 2.0 --seed "$seed" -o "$docs/compare-lag.csv" \
    --heatmap "$docs/compare-lag.png"
# The Python example study's figure, from the build's module and Debian's python3.
PYTHONPATH="$BUILD_DIR/python" MPLCONFIGDIR="$work/matplotlib" /usr/bin/python3 \
    "$ROOT/examples/python/study.py" --seed "$seed" "$docs/python-study.png" >/dev/null
echo "figures.sh: figures written to $docs" >&2
