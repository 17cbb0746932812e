#!/usr/bin/env bash
# Regenerates the README's figures of the headless tools from fixed seeds:
# the default sweep's heatmaps. Every figure is reproducible bit for bit.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export BUILD_DIR
"$ROOT/scripts/setup.sh"

sweep="$BUILD_DIR/tools/sweep/interception-sweep"
docs="$ROOT/docs"

"$sweep" --seed 2026 -o /dev/null --heatmap "$docs/sweep-capture-rate.png"
"$sweep" --seed 2026 -o /dev/null --heatmap "$docs/sweep-median-time.png" \
    --heatmap-metric median-time
echo "figures.sh: figures written to $docs" >&2
