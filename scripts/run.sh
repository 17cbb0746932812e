#!/usr/bin/env bash
# Sets everything up and starts the bench. Arguments go to the program (and so
# to Qt). Without a display the program runs on Qt's offscreen platform, so
# its output can still be seen.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "run.sh: no display found; running on Qt's offscreen platform (no window is shown)." >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec "$BUILD_DIR/app/interception-bench" "$@"
