#!/usr/bin/env bash
# The game on Wayland, with Qt's Wayland plugin and Debian's weston as the compositor.
#
# Headless weston (no screen, no input devices): started with only WAYLAND_DISPLAY set, the
# program picks Wayland itself, asks for one fixed size (its minimum and maximum sizes are the
# same in the protocol it sends, WAYLAND_DEBUG) and runs without a protocol error.
# Weston nested in the test's X display, which passes xdotool's pointer on as Wayland
# pointer input: every button of the title bar Qt draws is pressed (maximize, minimize,
# close), its edges dragged as to resize, the title bar dragged to move, a right and a wrong
# drop made; the window keeps its size, the drops are judged, and the program ends only at
# Exit or at the close button, with no protocol error on the way.
source "$(dirname "$0")/lib.sh"
for t in weston; do command -v "$t" >/dev/null || die "$t is missing: run scripts/install-deps.sh test"; done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || die "qt6-wayland is missing: run scripts/install-deps.sh test"
e2e_setup

# weston's own configuration: a black desktop without a panel, so that the window is the
# only thing on the screen that is not black.
cat >"$E2E_WORK/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
INI

# start_weston NAME ARGS...: a weston with its socket NAME in XDG_RUNTIME_DIR.
start_weston() {
    local name=$1
    shift
    weston --config="$E2E_WORK/weston.ini" --socket="$name" "$@" >"$E2E_WORK/weston-$name.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$name" ] && return 0; sleep 0.1; done
    die "weston did not start: $(tail -5 "$E2E_WORK/weston-$name.log")"
}

# launch_on_wayland SOCKET HOME: the installed program with only WAYLAND_DISPLAY set.
launch_on_wayland() {
    e2e_write_setting "$2/config" 1  # no splash
    E2E_LAUNCH_ENV=(DISPLAY= QT_QPA_PLATFORM= WAYLAND_DISPLAY="$1" WAYLAND_DEBUG=client)
    E2E_APP_HOME=$2
    e2e_launch "$E2E_LAUNCHER" "$2"
}

protocol_errors() { grep -ciE 'protocol error|error [0-9]+: |wl_display.*error' "$E2E_APP_HOME/program.log" || true; }
ended_with() { local rc=0; wait "$E2E_APP_PID" || rc=$?; echo "$rc"; }

# ---------------------------------------------------------------------------- headless
E2E_GROUP=headless
say "headless weston"
start_weston mapvale-headless --backend=headless-backend.so --use-pixman --width=1280 --height=1024
launch_on_wayland mapvale-headless "$E2E_WORK/headless"
toplevel=""
for _ in $(seq 100); do
    toplevel=$(grep -c 'xdg_toplevel@[0-9]*\.set_max_size' "$E2E_APP_HOME/program.log" || true)
    [ "$toplevel" -gt 0 ] && break
    e2e_alive || break
    sleep 0.1
done
sizes=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_\(m[ai][xn]\)_size(\([0-9]*, [0-9]*\)).*/\1 \2/p' "$E2E_APP_HOME/program.log" | sort -u)
check "the window asks for one size, as its smallest and its largest" \
    "max 999, 706
min 999, 706" "$sizes"
check "the window never asks to be maximized" 0 "$(grep -c 'set_maximized' "$E2E_APP_HOME/program.log" || true)"
sleep 3
if e2e_alive; then pass "the program runs on headless weston"; else fail "the program ended: $(tail -3 "$E2E_APP_HOME/program.log")"; fi
check "no protocol error" 0 "$(protocol_errors)"
kill "$E2E_APP_PID" 2>/dev/null || true

# ---------------------------------------------------------------------------- nested
say "weston nested in the X display, played with the pointer"
start_weston mapvale-nested --backend=x11-backend.so --use-pixman --width=1200 --height=960
output=""
for _ in $(seq 50); do
    output=$(xdotool search --classname '^weston' 2>/dev/null | head -1) && [ -n "$output" ] && break
    sleep 0.1
done
[ -n "$output" ] || die "weston's window did not appear"
read -r WX WY <<<"$(e2e_origin "$output")"

# frame: the bounding box of what is not black on weston's screen, "X Y W H" in its
# coordinates, with weston's pointer parked in its bottom right corner, which is left out.
frame() {
    xdotool mousemove -- "$((WX + 1199))" "$((WY + 959))"
    sleep 0.3
    xwd -silent -id "$output" -out "$E2E_WORK/weston.xwd"
    python3 - "$E2E_WORK/weston.xwd" <<'PY'
import os
import sys
sys.path.insert(0, os.environ["E2E_HERE"])
import probe
s = probe.Shot(sys.argv[1])
lit = lambda x, y: max(s.rgb(x, y)) > 24 and not (x >= s.width - 40 and y >= s.height - 40)
xs = [x for y in range(0, s.height, 4) for x in range(s.width) if lit(x, y)]
ys = [y for x in range(0, s.width, 4) for y in range(s.height) if lit(x, y)]
if not xs or not ys:
    print("0 0 0 0")
else:
    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
PY
}
export E2E_HERE
wait_frame() {
    local f=""
    for _ in $(seq 50); do
        f=$(frame)
        read -r _ _ w _ <<<"$f"
        ((w > 900)) && { echo "$f"; return; }
        sleep 0.2
    done
    echo "$f"
}
# white_in K: the white pixels of pool label K on weston's screen.
white_in() {
    local x y w h
    read -r x y w h <<<"$(awk -F'\t' -v k="$1" '$1 == "country" && $2 == k {print $6, $7, $8, $9}' "$E2E_WORK/points.tsv")"
    $PROBE white "$E2E_WORK/weston.xwd" "$((FX + 3 + x))" "$((FY + 30 + y + 4))" "$w" "$((h - 10))"
}
# The decorated window: the client area of 999 x 706 with Qt's title bar (30 pixels) and a
# 3 pixel border.
expect_frame="1005 739"
follow_frame() {
    read -r FX FY FW FH <<<"$1"
    E2E_OX=$((WX + FX + 3)) E2E_OY=$((WY + FY + 30))
}
title_button() {  # title_button INDEX: 0 close, 1 maximize, 2 minimize; prints its centre
    echo "$((FX + FW - 17 - $1 * 23)) $((FY + 15))"
}
press_at() { xdotool mousemove -- "$((WX + $1))" "$((WY + $2))"; sleep 0.1; xdotool click 1; sleep 0.5; }
drag_from() {  # drag_from X Y DX DY in weston's coordinates
    xdotool mousemove -- "$((WX + $1))" "$((WY + $2))"; sleep 0.1; xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4; do xdotool mousemove -- "$((WX + $1 + $3 * i / 4))" "$((WY + $2 + $4 * i / 4))"; sleep 0.05; done
    xdotool mouseup 1; sleep 0.5
}

E2E_GROUP=nested-game
launch_on_wayland mapvale-nested "$E2E_WORK/nested"
f=$(wait_frame)
follow_frame "$f"
say "window frame at $FX,$FY, $FW x $FH"
check "the decorated window's size" "$expect_frame" "$FW $FH"

# shellcheck disable=SC2046
press_at $(title_button 1)
f=$(frame); follow_frame "$f"
check "the maximize button leaves the size alone" "$expect_frame" "$FW $FH"
# The button was pressed: Qt asked weston to maximize, and the window took it back.
maximize=$(grep -c 'xdg_toplevel@[0-9]*\.set_maximized' "$E2E_APP_HOME/program.log" || true)
unmaximize=$(grep -c 'xdg_toplevel@[0-9]*\.unset_maximized' "$E2E_APP_HOME/program.log" || true)
check "the maximize button asked to maximize, and the window undid it" "1 1" "$maximize $unmaximize"
if e2e_alive; then pass "alive after the maximize button"; else fail "the program ended at the maximize button"; fi
drag_from "$((FX + FW - 2))" "$((FY + FH - 2))" 120 90
drag_from "$((FX + 1))" "$((FY + FH / 2))" -80 0
drag_from "$((FX + FW / 2))" "$((FY + 1))" 0 -60
f=$(frame); follow_frame "$f"
check "dragging the edges leaves the size alone" "$expect_frame" "$FW $FH"
dx=$((FX > 60 ? -40 : 40)) dy=$((FY > 60 ? -30 : 30))
moved_to="$((FX + dx)) $((FY + dy))"
drag_from "$((FX + 100))" "$((FY + 15))" "$dx" "$dy"
f=$(frame); follow_frame "$f"
check "the title bar moves the window" "$moved_to" "$FX $FY"
xdotool mousemove -- "$((WX + FX + 200))" "$((WY + FY + 15))" click 3; sleep 0.5; xdotool key Escape; sleep 0.3

before0=$(white_in 0) before1=$(white_in 1)
e2e_drag "$(pool_x 0)" "$(pool_y 0)" "$(drop_x 0)" "$(drop_y 0)"   # right
e2e_drag "$(pool_x 1)" "$(pool_y 1)" "$(drop_x 0)" "$(drop_y 0)"   # wrong: name 1 on country 0
frame >/dev/null
after0=$(white_in 0) after1=$(white_in 1)
say "white pixels of pool labels 0 and 1: $before0 $before1 before, $after0 $after1 after"
if ((before0 > 20 && after0 * 4 < before0)); then pass "the right drop took its name out of the pool"; else fail "the right drop: $before0 -> $after0 white pixels"; fi
if ((before1 > 20 && after1 * 10 >= before1 * 9)); then pass "the wrong drop left its name in the pool"; else fail "the wrong drop: $before1 -> $after1 white pixels"; fi
if e2e_alive; then pass "alive after the drops"; else fail "the program ended at a drop: $(tail -3 "$E2E_APP_HOME/program.log")"; fi
e2e_click $(button_xy cmdExit)
for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
if e2e_alive; then fail "Exit did not end the program"; kill "$E2E_APP_PID"; else check "Exit ends the program with status 0" 0 "$(ended_with)"; fi
check "no protocol error in the game" 0 "$(protocol_errors)"

E2E_GROUP=nested-minimize
launch_on_wayland mapvale-nested "$E2E_WORK/nested-min"
f=$(wait_frame); follow_frame "$f"
press_at $(title_button 2)
sleep 1
if e2e_alive; then pass "alive after the minimize button"; else fail "the program ended at the minimize button"; fi
check "no protocol error after minimizing" 0 "$(protocol_errors)"
kill "$E2E_APP_PID" 2>/dev/null || true

E2E_GROUP=nested-close
launch_on_wayland mapvale-nested "$E2E_WORK/nested-close"
f=$(wait_frame); follow_frame "$f"
press_at $(title_button 0)
for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
if e2e_alive; then fail "the close button did not end the program"; kill "$E2E_APP_PID"; else check "the close button ends the program with status 0" 0 "$(ended_with)"; fi
check "no protocol error at the close button" 0 "$(protocol_errors)"
e2e_finish
