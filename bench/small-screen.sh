#!/usr/bin/env bash
# Starts the installed program N times on a 1024 x 600 screen, lower than its main window,
# and prints where the window's frame ends up each time: the title bar must lie on the screen
# (frame top >= 0) for the player to reach it. The window manager frames the window after
# the program has placed it, at a moment that varies from start to start, so the figure is a
# count over many starts; a busy machine frames later, so BUSY=K keeps K cores busy meanwhile.
# Usage: BUILD_DIR=build [BUSY=2] bash bench/small-screen.sh [N]
set -euo pipefail
export BUILD_DIR=${BUILD_DIR:-build}
export E2E_SCREEN=1024x600x24
N=${1:-20}
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup  # the end-to-end tests' display, window manager, sound server and installed program
for _ in $(seq "${BUSY:-0}"); do
    sh -c 'while :; do :; done' &
    E2E_PIDS+=($!)
done

on_screen=0 tops=()
for i in $(seq "$N"); do
    home=$E2E_WORK/home-$i
    e2e_write_setting "$home/config" 1
    E2E_APP_HOME=$home
    e2e_launch "$E2E_APPDIR/mapvale" "$home"
    e2e_wait_main 30 3.5  # past the three seconds in which the program keeps the frame on the screen
    read -r _ y <<<"$(e2e_origin "$E2E_MAIN_WID")"
    bar=$(xprop -id "$E2E_MAIN_WID" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
    top=$((y - ${bar:-0}))
    tops+=("$top")
    ((top >= 0)) && on_screen=$((on_screen + 1))
    kill "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
done
echo "frame top of each start (pixels from the screen's top): ${tops[*]}"
echo "title bar on the screen: $on_screen of $N starts"
