#!/usr/bin/env bash
# Measures Mapvale beside a bare Qt Widgets window (bench/bare), on the same machine in one
# run, and prints the figures and their ratios:
#   start-up   time from the process start to the first paint of the main window (the
#              splash switched off), seen from outside: the window is mapped and shows more
#              than one colour. Median of N starts, the two programs taking turns.
#   memory     peak resident memory (VmHWM) once the window has painted, before any sound;
#              and again 2 s after a first right drop (the name dragged onto its country,
#              which plays the right drop's sound), in starts of their own.
#   drag move  CPU time of the user-interface thread for one mouse move during a drag (the
#              event and the repaint it causes), at device-pixel ratio 1 and 2
#              (QT_SCALE_FACTOR=2), from /proc/PID/task/PID/schedstat around batches of
#              moves, less the same time spent idle. Median over the batches.
# Nothing in the program knows it is being measured: it runs as installed, with the same
# private display, window manager and sound server as the end-to-end tests.
# Usage: BUILD_DIR=build bash bench/compare.sh [N]
set -euo pipefail
export BUILD_DIR=${BUILD_DIR:-build}
export E2E_SCREEN=2560x1600x24   # room for the window at twice its size
N=${1:-7}
source "$(dirname "$0")/../tests/e2e/lib.sh"
BARE=$BUILD_DIR/bench/bare/mapvale_bench_bare
[ -x "$BARE" ] || die "build the bench target first: cmake --build $BUILD_DIR --target mapvale_bench_bare"
e2e_require
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mapvale-bench.XXXXXX")
trap e2e_cleanup EXIT
e2e_start_display
e2e_start_sound
e2e_install
e2e_desktop_opener
home=$E2E_WORK/home
e2e_write_setting "$home/config" 1

median() { sort -n | awk '{a[NR] = $1} END {if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
stop_app() { kill "$E2E_APP_PID" 2>/dev/null || true; wait "$E2E_APP_PID" 2>/dev/null || true; }

# One start: prints "ms_to_first_paint peak_kB".
one_start() {
    local cmd=$1 t0 ms
    e2e_launch "$cmd" "$home"
    t0=$E2E_APP_START
    ms=$($PROBE firstpaint "$E2E_APP_PID" "$t0" 999 706) || ms=none
    sleep 1.0
    echo "$ms $(hwm_kb "$E2E_APP_PID")"
    stop_app
}

say "start-up and memory: $N starts of each, taking turns"
: >"$E2E_WORK/game.txt"; : >"$E2E_WORK/bare.txt"
one_start "$BARE" >/dev/null; one_start "$E2E_APPDIR/mapvale" >/dev/null   # warm the caches
for i in $(seq "$N"); do
    one_start "$BARE" >>"$E2E_WORK/bare.txt"
    one_start "$E2E_APPDIR/mapvale" >>"$E2E_WORK/game.txt"
done
grep -q none "$E2E_WORK/game.txt" "$E2E_WORK/bare.txt" && die "a window never painted"
game_ms=$(cut -d' ' -f1 "$E2E_WORK/game.txt" | median)
bare_ms=$(cut -d' ' -f1 "$E2E_WORK/bare.txt" | median)
game_kb=$(cut -d' ' -f2 "$E2E_WORK/game.txt" | median)
bare_kb=$(cut -d' ' -f2 "$E2E_WORK/bare.txt" | median)

# Peak memory before and after the first sound: a start, the window painted, then Algeria
# dragged onto Algeria. Prints "before_kB after_kB".
first_sound() {
    local before
    e2e_launch "$E2E_APPDIR/mapvale" "$home"
    $PROBE firstpaint "$E2E_APP_PID" "$E2E_APP_START" 999 706 >/dev/null || die "no window"
    E2E_MAIN_WID=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name '^Mapvale$' | head -1)
    read -r E2E_OX E2E_OY <<<"$(e2e_origin "$E2E_MAIN_WID")"
    sleep 1.0
    before=$(hwm_kb "$E2E_APP_PID")
    e2e_drag "$(pool_x 0)" "$(pool_y 0)" "$(drop_x 0)" "$(drop_y 0)"
    sleep 2.0
    echo "$before $(hwm_kb "$E2E_APP_PID")"
    stop_app
}

say "peak memory before and after the first sound: 3 starts"
: >"$E2E_WORK/sound.txt"
for i in 1 2 3; do first_sound >>"$E2E_WORK/sound.txt"; done
sound_before_kb=$(cut -d' ' -f1 "$E2E_WORK/sound.txt" | median)
sound_after_kb=$(cut -d' ' -f2 "$E2E_WORK/sound.txt" | median)

# Drag moves: press on pool label 0, then move over the map in batches of 10 moves.
cpu_ns() { awk '{print $1}' "/proc/$E2E_APP_PID/task/$E2E_APP_PID/schedstat"; }
drag_cost() {
    local scale=$1 batches=25 per=10 b i a z idle x y
    E2E_LAUNCH_ENV=(QT_SCALE_FACTOR="$scale")
    e2e_launch "$E2E_APPDIR/mapvale" "$home"
    local w=$((999 * scale)) h=$((706 * scale))
    $PROBE firstpaint "$E2E_APP_PID" "$E2E_APP_START" "$w" "$h" >/dev/null || die "no window at scale $scale"
    E2E_MAIN_WID=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name '^Mapvale$' | head -1)
    read -r E2E_OX E2E_OY <<<"$(e2e_origin "$E2E_MAIN_WID")"
    sleep 1
    : >"$E2E_WORK/moves-$scale.txt"
    # Idle: what the thread spends in the same pause with no input.
    a=$(cpu_ns); sleep 0.4; z=$(cpu_ns); idle=$((z - a))
    e2e_move "$(($(pool_x 0) * scale))" "$(($(pool_y 0) * scale))"
    sleep 0.1; xdotool mousedown 1; sleep 0.1
    e2e_move "$(($(pool_x 0) * scale - 30))" "$(($(pool_y 0) * scale + 10))"; sleep 0.2
    for b in $(seq "$batches"); do
        a=$(cpu_ns)
        for i in $(seq "$per"); do
            x=$(((100 + (b * per + i) * 7 % 400) * scale)); y=$(((150 + (b * 13 + i * 11) % 400) * scale))
            e2e_move "$x" "$y"
            sleep 0.01
        done
        sleep 0.25
        z=$(cpu_ns)
        awk -v d="$((z - a))" -v idle="$idle" -v n="$per" \
            'BEGIN {c = (d - idle * 0.25 / 0.4) / n; if (c < 0) c = 0; printf "%.3f\n", c / 1e6}' \
            >>"$E2E_WORK/moves-$scale.txt"
    done
    # The drag was real only if dropping it on Algeria takes the name out of the pool.
    local band="$(($(pt c 0 6) * scale)) $((($(pt c 0 7) + 5) * scale)) $((110 * scale)) $((8 * scale))"
    xwd -silent -id "$E2E_MAIN_WID" -out "$E2E_WORK/before.xwd"
    e2e_move "$(($(drop_x 0) * scale))" "$(($(drop_y 0) * scale))"; sleep 0.1; xdotool mouseup 1
    sleep 0.4
    xwd -silent -id "$E2E_MAIN_WID" -out "$E2E_WORK/after.xwd"
    # shellcheck disable=SC2086
    if [ "$($PROBE white "$E2E_WORK/before.xwd" $band)" -gt 0 ] \
        && [ "$($PROBE white "$E2E_WORK/after.xwd" $band)" -eq 0 ]; then
        echo "drag at ratio $scale confirmed: the name left the pool when dropped" >&2
    else
        echo "drag at ratio $scale NOT confirmed: the figures measured plain moves" >&2
    fi
    stop_app
    E2E_LAUNCH_ENV=()
    median <"$E2E_WORK/moves-$scale.txt"
}

say "drag moves at device-pixel ratio 1 and 2"
# The display is made large enough for the window at twice the size.
move1=$(drag_cost 1)
move2=$(drag_cost 2)

echo
echo "Mapvale beside a bare Qt Widgets window, $(nproc) cores, Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null)"
printf '  %-34s %10s %10s %8s   %s\n' "" Mapvale bare ratio target
printf '  %-34s %8s ms %7s ms %8s   %s\n' "start-up to first paint (median)" "$game_ms" "$bare_ms" \
    "$(awk -v a="$game_ms" -v b="$bare_ms" 'BEGIN{printf "%.2f", a / b}')" "<= 1.30"
printf '  %-34s %7.1f MB %7.1f MB %+7.1f MB  %s\n' "peak memory before any sound" \
    "$(awk -v k="$game_kb" 'BEGIN{print k / 1024}')" "$(awk -v k="$bare_kb" 'BEGIN{print k / 1024}')" \
    "$(awk -v a="$game_kb" -v b="$bare_kb" 'BEGIN{print (a - b) / 1024}')" "<= +20 MB"
printf '  %-34s %7.1f MB %10s %+7.1f MB  %s\n' "peak memory after the first sound" \
    "$(awk -v k="$sound_after_kb" 'BEGIN{print k / 1024}')" - \
    "$(awk -v a="$sound_after_kb" -v b="$sound_before_kb" 'BEGIN{print (a - b) / 1024}')" "<= +10 MB over $(awk -v k="$sound_before_kb" 'BEGIN{printf "%.1f", k / 1024}') MB before it"
printf '  %-34s %8s ms %10s %8s   %s\n' "drag move, ratio 1 (median)" "$move1" - - "<= 2 ms"
printf '  %-34s %8s ms %10s %8s   %s\n' "drag move, ratio 2 (median)" "$move2" - - "<= 2 ms"
echo "  raw start-up ms / peak kB:"
paste "$E2E_WORK/game.txt" "$E2E_WORK/bare.txt" | awk '{printf "    game %5s ms %7s kB   bare %5s ms %7s kB\n", $1, $2, $3, $4}'
