#!/usr/bin/env bash
# Starts the built program twice on a virtual X display with a settings folder of its own and
# prints what the player sees: the first start (nothing stored) shows the splash, a click on
# its check box stores ShowAgain=1 at once, and the second start shows the main window with
# no splash. Prints the times from launch, the window geometries and the stored setting.
# Needs xvfb, xauth, xdotool and x11-utils (apt-get install -y --no-install-recommends ...).
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$(realpath "${BUILD_DIR:-build}")/mapvale"
[ -x "$exe" ] || { echo "no program at $exe: build it first" >&2; exit 1; }

work=$(mktemp -d)
# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$work/display")
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/Brackwin.conf

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
# Visible windows titled "Mapvale", one "id x y width height" line each.
windows() {
    for id in $(xdotool search --onlyvisible --name '^Mapvale$' 2>/dev/null); do
        xwininfo -id "$id" | awk -v id="$id" '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
            /Width:/ {w=$2} /Height:/ {h=$2} END {print id, x, y, w, h}'
    done
}
stored() { grep -s '^ShowAgain' "$settings" || echo "ShowAgain absent"; }

# One start: waits for the main window (999 pixels wide); when a splash shows first and
# $1 is "click", clicks its check box and reads the setting back at once.
start() {
    local mode=$1 t0 splash_seen= clicked=
    t0=$(now)
    "$exe" >"$work/out.txt" 2>&1 &
    app=$!
    while :; do
        while read -r id x y w h; do
            [ -z "${id:-}" ] && continue
            if [ "$w" = 999 ]; then
                echo "main window visible after $(since "$t0") s at $x,$y size ${w}x${h}"
                kill "$app"; wait "$app" 2>/dev/null || true; app=
                [ -n "$splash_seen" ] || echo "no splash shown"
                return
            elif [ -z "$splash_seen" ]; then
                splash_seen=1
                echo "splash visible after $(since "$t0") s at $x,$y size ${w}x${h}"
                if [ "$mode" = click ] && [ -z "$clicked" ]; then
                    clicked=1
                    sleep 0.5
                    xdotool mousemove --sync $((x + 16)) $((y + h - 12)) click 1
                    sleep 0.2
                    echo "clicked the check box after $(since "$t0") s; stored now: $(stored)"
                fi
            fi
        done < <(windows)
        if ! kill -0 "$app" 2>/dev/null; then echo "the program ended early:"; cat "$work/out.txt"; exit 1; fi
        if awk -v a="$t0" -v b="$(now)" 'BEGIN { exit !(b - a > 30) }'; then echo "no main window in 30 s"; exit 1; fi
        sleep 0.05
    done
}

echo "screen 1280x1024; first start, nothing stored: $(stored)"
start click
echo "after the first start: $(stored)"
echo "second start:"
start none
