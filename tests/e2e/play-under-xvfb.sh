#!/usr/bin/env bash
# Plays the real program under a virtual X server as a person would, with xdotool: a wrong
# drop, then every name dropped on its country; the "SUCCESS" box must open after the 48th
# right drop and not before; OK closes it; Exit must end the program.
# Usage: play-under-xvfb.sh <mapvale executable> <droppoints executable>
set -euo pipefail
exe=$1
points=$2
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# A settings folder of its own, so the run neither reads nor leaves a player's choices.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$points" >"$work/points"

"$exe" >"$work/app.log" 2>&1 &
app=$!
# The main window is the one of the game's size; a splash window may come first.
WIDTH=0
for _ in $(seq 300); do
    for win in $(xdotool search --onlyvisible --name '^Mapvale$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        [ "$WIDTH" = 999 ] && [ "$HEIGHT" = 706 ] && break 2
    done
    sleep 0.1
done
[ "$WIDTH" = 999 ] && [ "$HEIGHT" = 706 ] || { echo "no 999 x 706 main window"; exit 1; }
sleep 0.5

drag() {  # from-x from-y to-x to-y, in the window's pixels
    xdotool mousemove $((X + $1)) $((Y + $2))
    sleep 0.05
    xdotool mousedown 1
    for i in 1 2 3 4; do
        xdotool mousemove $((X + $1 + ($3 - $1) * i / 4)) $((Y + $2 + ($4 - $2) * i / 4))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.1
}
successBox() { xdotool search --onlyvisible --name '^SUCCESS$' 2>/dev/null | head -1; }

read -r _ fx fy tx ty < <(grep '^wrong' "$work/points")
drag "$fx" "$fy" "$tx" "$ty"
while read -r k fx fy tx ty; do
    [ "$k" = wrong ] && continue
    if [ "$k" = 47 ]; then
        sleep 0.5
        [ -z "$(successBox)" ] || { echo "SUCCESS opened before the last name"; exit 1; }
    fi
    drag "$fx" "$fy" "$tx" "$ty"
done <"$work/points"

box=$(timeout 10 xdotool search --sync --onlyvisible --name '^SUCCESS$' | head -1) \
    || { echo "no SUCCESS box after 48 right drops"; exit 1; }
echo "SUCCESS box open after 48 right drops"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do [ -z "$(successBox)" ] && break; sleep 0.1; done
[ -z "$(successBox)" ] || { echo "OK did not close the SUCCESS box"; exit 1; }

# Exit: the button's middle, 888 x 653 in the window.
xdotool mousemove $((X + 888)) $((Y + 653))
sleep 0.2
xdotool click 1
( sleep 10; kill "$app" 2>/dev/null ) &
dog=$!
if wait "$app"; then rc=0; else rc=$?; fi
app=
kill "$dog" 2>/dev/null || true
[ "$rc" = 0 ] || { echo "the program ended with $rc"; cat "$work/app.log"; exit 1; }
echo "Exit ended the program"
