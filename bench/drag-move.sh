#!/usr/bin/env bash
# Prints what one mouse move costs while a name is dragged (event, drag-over and the repaint
# of the drag picture), on the offscreen platform and, when Xvfb is installed, on a virtual
# X display. Builds the benchmark first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bash scripts/build.sh >/dev/null
game="$(realpath "$build")"
bench="$game/bench/bench_dragmove"

QT_QPA_PLATFORM=offscreen "$bench" "$game" 2>/dev/null

if command -v Xvfb >/dev/null; then
    work=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb "$bench" "$game" 2>/dev/null
fi
