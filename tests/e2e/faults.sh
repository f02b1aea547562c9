#!/usr/bin/env bash
# Starts the installed program once per row of docs/fault-matrix.md, with the files beside
# it prepared as the row says, and checks the outcome the row gives: the window appears in
# time, exactly as many "Application Error" reports appear as the row lists, each closing
# with Return, the splash shows only where expected, the program survives and ends on
# Exit, its memory stays bounded (the peak of each run is printed), and it writes nothing but
# the setting. Rows marked "FAILING: reason" run with their
# failures reported as known; other rows whose status is not "checked" are listed with their
# reason and not run.
# Run a single case with: CASES="items-49 cursor-corrupt" bash tests/e2e/faults.sh
source "$(dirname "$0")/lib.sh"
MATRIX=$E2E_SOURCE/docs/fault-matrix.md
# A row whose status reads "FAILING: reason" runs, but its failures count as known.
ROW_KNOWN=""
known_failing() { [ -n "$ROW_KNOWN" ] && echo "$ROW_KNOWN"; }
[ -f "$MATRIX" ] || die "no $MATRIX"
e2e_setup
# The display of every row but those that start one of their own (with E2E_SCREEN).
MAIN_DISPLAY=$DISPLAY MAIN_XAUTHORITY=$XAUTHORITY
SMALL_DISPLAY="" SMALL_XAUTHORITY=""
# No run may grow past this peak resident memory, in KiB.
MEMORY_BOUND_KB=$((200 * 1024))
PEAKS=()

# 48 names in slot order, as the shipped item list has them, without line ends.
names() { tr -d '\r' <"$E2E_APPDIR/items.txt" | head -48; }
random_bytes() { python3 -c "import random,sys; random.seed($2); sys.stdout.buffer.write(random.randbytes($1))"; }
crlf() { sed 's/$/\r/'; }

# ----------------------------------------------------------------- preparations
# Each prep_<case> works on $APP (a copy of the installed program folder) and $HOME_DIR, and
# may set EXPECT_SPLASH, SHOW_AGAIN (the stored setting, "-" for none) and E2E_LAUNCH_ENV.
prep_items-missing() { rm "$APP/items.txt"; }
prep_items-empty() { : >"$APP/items.txt"; }
prep_items-lf-only() { names >"$APP/items.txt.new"; mv "$APP/items.txt.new" "$APP/items.txt"; }
prep_items-bom() { { printf '\xef\xbb\xbf'; names | crlf; } >"$APP/items.txt.new"; mv "$APP/items.txt.new" "$APP/items.txt"; }
prep_items-47() { names | head -47 | crlf >"$APP/items.txt.new"; mv "$APP/items.txt.new" "$APP/items.txt"; }
prep_items-49() { { names; echo Atlantis; } | crlf >"$APP/items.txt.new"; mv "$APP/items.txt.new" "$APP/items.txt"; }
prep_items-10000() {
    { names; seq 1 9952 | sed 's/^/Extra line /'; } | crlf >"$APP/items.txt.new"
    mv "$APP/items.txt.new" "$APP/items.txt"
}
prep_items-binary() {
    python3 - "$APP/items.txt" <<'EOF'
import random, re, sys
# Random bytes from a fixed seed, drawn again until no line among the first 49 is empty and
# the 49th holds no comma, so that the expected reports are exactly those of a 49th line.
seed = 7
while True:
    random.seed(seed)
    data = random.randbytes(64 * 1024)
    lines = re.split(rb"\r\n|\r", data)
    if len(lines) > 49 and all(lines[:49]) and b"," not in lines[48]:
        break
    seed += 1
open(sys.argv[1], "wb").write(data)
EOF
}
prep_items-10mb-line() { head -c 10485760 /dev/zero | tr '\0' 'A' >"$APP/items.txt"; }
prep_map-missing() { rm -f "$APP/map.png"; }
prep_map-corrupt() { random_bytes 40000 11 >"$APP/map.png"; }
prep_panel-missing() { rm -f "$APP/panel.png"; }
prep_panel-corrupt() { random_bytes 4000 12 >"$APP/panel.png"; }
prep_pushpin-missing() { rm -f "$APP/pushpin.png"; }
prep_pushpin-corrupt() { random_bytes 2000 13 >"$APP/pushpin.png"; }
prep_splash-missing() { rm -rf "$APP/Splash"; mkdir "$APP/Splash"; SHOW_AGAIN=-; }
prep_splash-corrupt() {
    rm -rf "$APP/Splash"; mkdir "$APP/Splash"
    random_bytes 30000 14 >"$APP/Splash/splash.png"; SHOW_AGAIN=-
}
prep_cursor-corrupt() { random_bytes 766 15 >"$APP/HAND-M.CUR"; }
prep_skin-broken() { mkdir -p "$APP/x"; random_bytes 5000 16 >"$APP/x/o.cjs"; }
prep_sounds-missing() { rm -rf "$APP/sounds"; }
prep_showagain-empty() { SHOW_AGAIN=""; }
prep_showagain-abc() { SHOW_AGAIN=abc; }
prep_showagain-2() { SHOW_AGAIN=2; }
prep_no-sound-server() {
    mkdir -p -m 700 "$CASE/no-run"
    printf 'autospawn = no\n' >"$CASE/client.conf"
    E2E_LAUNCH_ENV=(XDG_RUNTIME_DIR="$CASE/no-run" PULSE_SERVER="unix:$CASE/no-run/none"
                    PULSE_CLIENTCONFIG="$CASE/client.conf")
}
prep_sound-server-stuck() {
    # A sound server that takes every connection and never answers.
    python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(64)
held = []
while True: held.append(s.accept()[0])
' "$CASE/stuck-server" &
    E2E_PIDS+=($!)
    for _ in $(seq 50); do [ -S "$CASE/stuck-server" ] && break; sleep 0.05; done
    printf 'autospawn = no\n' >"$CASE/client.conf"
    E2E_LAUNCH_ENV=(PULSE_SERVER="unix:$CASE/stuck-server" PULSE_CLIENTCONFIG="$CASE/client.conf")
    EXIT_WITHIN=20   # tenths of a second
}
# Special files in a file's place: a FIFO without a writer, which a plain open waits on for
# ever, and a link to /dev/zero, which never ends.
fifo_at() { rm -rf "$1"; mkdir -p "$(dirname "$1")"; mkfifo "$1"; }
zero_at() { rm -rf "$1"; mkdir -p "$(dirname "$1")"; ln -s /dev/zero "$1"; }
prep_items-fifo() { fifo_at "$APP/items.txt"; }
prep_items-zero() { zero_at "$APP/items.txt"; }
# png_cursor SIDE FILE: a cursor file whose one picture is a one-bit PNG of SIDE pixels, a
# few hundred bytes whatever the side.
png_cursor() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
side, out = int(sys.argv[1]), sys.argv[2]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress((b"\0" + bytes((side + 7) // 8)) * side, 9)) + chunk(b"IEND", b""))
directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 4, 4, len(png), 22)
open(out, "wb").write(directory + png)
PY
}
prep_cursor-png-2048() { png_cursor 2048 "$APP/HAND-M.CUR"; }
prep_cursor-png-256() { png_cursor 256 "$APP/HAND-M.CUR"; }
# A usable style sheet whose picture for a button under the pointer is a FIFO.
prep_skin-url-fifo() {
    mkfifo "$CASE/pin.png"
    mkdir -p "$APP/x"
    printf 'QPushButton { color: white; }\nQPushButton:hover { image: url(%s); }\n' "$CASE/pin.png" >"$APP/x/o.cjs"
}
prep_splash-fifo() { fifo_at "$APP/Splash/0.png"; SHOW_AGAIN=-; EXPECT_SPLASH=yes; }
# ShowAgain=@Variant(...) nested 960,000 deep (9.6 MB), between lines that must stay: each
# level the type of a variant (138 in the stream format of such values) holding the next.
prep_settings-nested-variant() {
    mkdir -p "$HOME_DIR/config"
    python3 - "$(e2e_settings_file "$HOME_DIR/config")" <<'PY'
import sys
value = b"@Variant(" + b"\\0\\0\\0\\x8a" * 960000 + b"\\0\\0\\0\\x2\\0\\0\\0\\x1)"
open(sys.argv[1], "wb").write(b"[General]\nkeep=1\n\n[Mapvale]\nShowAgain=" + value + b"\nafter=2\n")
PY
    SHOW_AGAIN=-
}
# A settings file that cannot be written, "ShowAgain" absent: immutable where the file
# system keeps that mark (then even root cannot write it), else a folder in its place.
prep_settings-readonly-click() {
    local file
    file=$(e2e_settings_file "$HOME_DIR/config")
    mkdir -p "$HOME_DIR/config"
    printf '[Mapvale]\nother=1\n' >"$file"
    chattr +i "$file" 2>/dev/null || { rm -f "$file"; mkdir "$file"; }
    SHOW_AGAIN=-
    EXPECT_SPLASH=yes
}
# A screen of 1024 x 600 pixels, lower than the main window (its Exit button lies below the
# screen, so the close box ends the run); a display of its own, started once.
prep_screen-1024x600() {
    if [ -z "$SMALL_DISPLAY" ]; then
        E2E_SCREEN=1024x600x24 e2e_start_display small
        SMALL_DISPLAY=$DISPLAY SMALL_XAUTHORITY=$XAUTHORITY
    fi
    export DISPLAY=$SMALL_DISPLAY XAUTHORITY=$SMALL_XAUTHORITY
    EXIT_BY=close
}
prep_settings-unwritable() {
    # A settings folder below a plain file can be neither made nor written, even by root.
    : >"$CASE/blocked"
    E2E_LAUNCH_ENV=(XDG_CONFIG_HOME="$CASE/blocked/config")
    SHOW_AGAIN=-
    EXPECT_SPLASH=yes
}

# ----------------------------------------------------------------- the sound a row hears
# The shipped sounds' measures, taken once, by the first row that listens.
SOUND_REFS=no
sound_refs() { [ "$SOUND_REFS" == yes ] || { e2e_sound_refs; SOUND_REFS=yes; }; }

# A sound server of the row's own, for rows that stop, restart or withhold it: PulseAudio
# with a null sink "e2e", its socket in $CASE/run, which stays across restarts. The program
# (through E2E_LAUNCH_ENV) and the recorder reach it through ROW_SOUND_ENV alone, and neither
# starts a server of its own; the run's shared server and XDG_RUNTIME_DIR stay as they are.
row_sound_env() {
    ROW_RUN=$CASE/run
    mkdir -p -m 700 "$ROW_RUN" "$CASE/pa-home"
    printf 'autospawn = no\n' >"$CASE/client.conf"
    cat >"$CASE/pa.pa" <<'EOF_PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=e2e rate=44100 channels=2
set-default-sink e2e
EOF_PA
    ROW_SOUND_ENV=(XDG_RUNTIME_DIR="$ROW_RUN" PULSE_SERVER="unix:$ROW_RUN/pulse/native"
                   PULSE_CLIENTCONFIG="$CASE/client.conf")
    E2E_LAUNCH_ENV+=("${ROW_SOUND_ENV[@]}")
}
row_pactl() { env "${ROW_SOUND_ENV[@]}" pactl "$@"; }
row_sound_start() {
    env "${ROW_SOUND_ENV[@]}" HOME="$CASE/pa-home" pulseaudio -n -F "$CASE/pa.pa" --exit-idle-time=-1 \
        --disallow-exit --use-pid-file=no --log-target=stderr >>"$CASE/pulse.log" 2>&1 &
    ROW_SOUND_PID=$!
    E2E_PIDS+=("$ROW_SOUND_PID")
    for _ in $(seq 100); do [ "$(row_pactl get-default-sink 2>/dev/null)" == e2e ] && return 0; sleep 0.1; done
    fail "$ID: the row's sound server did not start: $(tail -3 "$CASE/pulse.log" | tr '\n' ' ')"
}
row_sound_kill() { kill -KILL "$ROW_SOUND_PID" 2>/dev/null; wait "$ROW_SOUND_PID" 2>/dev/null || true; }

# listen [row]: records the monitor of the run's sound server, or of the row's own;
# heard: stops and checks every stretch marked since (e2e_check_sounds).
listen() {
    sound_refs
    E2E_REC_ENV=()
    [ "${1:-}" == row ] && E2E_REC_ENV=("${ROW_SOUND_ENV[@]}")
    e2e_record_start
}
heard() { e2e_record_stop; e2e_check_sounds; }

# drag_marked X1 Y1 X2 Y2: e2e_drag, with the mark begun at the release.
drag_marked() {
    local x1=$1 y1=$2 x2=$3 y2=$4 i
    e2e_move "$x1" "$y1"; sleep 0.05
    xdotool mousedown 1; sleep 0.05
    for i in 1 2 3 4 5 6 7 8; do
        e2e_move "$((x1 + (x2 - x1) * i / 8))" "$((y1 + (y2 - y1) * i / 8))"
        sleep 0.02
    done
    e2e_move "$x2" "$y2"; sleep 0.05
    e2e_mark_begin
    xdotool mouseup 1
}
# heard_drop K J EXPECTED [SECONDS]: name K dropped on country J while the row listens; the
# board shows it placed (K == J) or left in the pool, no box opens, and the SECONDS after the
# release (E2E_GAP unless given) sound as EXPECTED: correct, wrong, complete or silence.
# The stretch is labelled "$ID-N-EXPECTED", N counting the row's drops.
heard_drop() {
    local k=$1 j=$2 want=$3 secs=${4:-$E2E_GAP} b p s
    DROPS=$((DROPS + 1))
    drag_marked "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$j")" "$(drop_y "$j")"
    e2e_wait_since_mark 0.6
    b=$(board_now); p=${b#pool=}; p=${p%% *}; s=${b#*slots=}; s=${s%% *}
    if [ "$k" == "$j" ]; then
        check "$ID: $(country_name "$k") dropped on $(country_name "$j") is placed" "0 1" "${p:k:1} ${s:k:1}"
    else
        check "$ID: name $k dropped on $(country_name "$j") stays in the pool" "1 0" "${p:k:1} ${s:k:1}"
    fi
    check "$ID: no message box after the drop" "" "$(e2e_windows 'Application Error'; e2e_windows SUCCESS)"
    e2e_wait_since_mark "$secs"
    e2e_mark_end "$ID-$DROPS-$want" "$want"
}
# sound_start LABEL: seconds from the start of LABEL's stretch to its first audible sample.
sound_start() { awk -F'\t' -v l="$1" '$1 == l {sub(/.*start=/, "", $3); sub(/s .*/, "", $3); print $3}' "$E2E_WORK/heard.txt"; }

# The samples the build decoded, missing, damaged, of another sound, or a special file: each
# is ignored and the sound decoded from its .wma file at start.
prep_samples-missing() { rm -f "$APP"/sounds/*.samples; }
prep_samples-damaged() { truncate -s -100 "$APP/sounds/correct.wma.samples"; }
prep_samples-foreign() { cp "$APP/sounds/wrong.wma.samples" "$APP/sounds/correct.wma.samples"; }
prep_samples-dir() { rm -f "$APP/sounds/correct.wma.samples"; mkdir "$APP/sounds/correct.wma.samples"; }
# Another valid sound in the right drop's file: its samples no longer match it.
prep_sound-replaced() { cp "$APP/sounds/complete.wma" "$APP/sounds/correct.wma"; SHOW_AGAIN=1; }
prep_sound-server-restart() { row_sound_env; row_sound_start; }
prep_sound-server-late() { row_sound_env; }
# The decoder the program runs, replaced by one that kills itself the first time it runs
# and runs the real one after that; each run is noted in $CASE/decoder-runs.
prep_decoder-killed-once() {
    rm "$APP/sounds/correct.wma.samples"
    mv "$APP/mapvale-sound-decoder" "$CASE/real-decoder"
    cat >"$APP/mapvale-sound-decoder" <<EOF_DEC
#!/bin/sh
echo run >>"$CASE/decoder-runs"
if [ ! -e "$CASE/decoder-killed" ]; then
    : >"$CASE/decoder-killed"
    kill -KILL \$\$
fi
exec "$CASE/real-decoder" "\$@"
EOF_DEC
    chmod +x "$APP/mapvale-sound-decoder"
}
# A display of the row's own, whose X server is killed under the running program.
prep_x-server-killed() {
    local first=${#E2E_PIDS[@]}
    e2e_start_display xkill
    ROW_XVFB_PID=${E2E_PIDS[first]}
    EXIT_BY=none
}
prep_sigterm() { EXIT_BY=none; }

# ----------------------------------------------------------------- during start-up
# The player ticks "Hide this at next startup" while the splash shows.
click_check_box() {
    local w size top
    for _ in $(seq 60); do w=$(e2e_splash_window) && break; sleep 0.1; done
    [ -n "${w:-}" ] || { fail "$ID: no splash to click"; return; }
    read -r sx sy <<<"$(e2e_origin "$w")"
    size=$(e2e_size "$w")
    top=$(((${size#*x} * 15 - 395) / 15))
    xdotool mousemove "$((sx + 48))" "$((sy + top + 12))" click 1
    pass "$ID: clicked the splash's check box"
}
during_settings-unwritable() { click_check_box; }
during_settings-readonly-click() { click_check_box; }

# ----------------------------------------------------------------- once the reports are counted
post_settings-readonly-click() { chattr -i "$(e2e_settings_file "$HOME_DIR/config")" 2>/dev/null || true; }

# ----------------------------------------------------------------- extra checks
board_now() { e2e_shot "$E2E_WORK/now.xwd"; $PROBE board "$E2E_WORK/now.xwd" "$CASE/fresh.xwd" "$E2E_WORK/points.tsv"; }
pool_all() {
    local b p
    b=$(board_now); p=${b#pool=}; p=${p%% *}
    check "$ID: all 48 pool labels show a text" "$(printf '1%.0s' $(seq 48))" "$p"
}
drop_check() {  # drop_check K J placed|stays
    local k=$1 j=$2 want=$3 b p s
    e2e_drag "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$j")" "$(drop_y "$j")"
    sleep 0.6
    b=$(board_now); p=${b#pool=}; p=${p%% *}; s=${b#*slots=}; s=${s%% *}
    if [ "$want" == placed ]; then
        check "$ID: $(country_name "$k") dropped on $(country_name "$j") is placed" "0 1" "${p:k:1} ${s:k:1}"
    else
        check "$ID: name $k dropped on $(country_name "$j") stays in the pool" "1 0" "${p:k:1} ${s:k:1}"
    fi
    check "$ID: no message box after the drop" "" "$(e2e_windows 'Application Error'; e2e_windows SUCCESS)"
}
extra_items-missing() { pool_all; }
extra_items-empty() { pool_all; }
extra_items-lf-only() { pool_all; }
extra_items-bom() { drop_check 0 0 stays; drop_check 1 1 placed; }
extra_items-47() { pool_all; drop_check 47 47 stays; }
extra_items-49() { drop_check 47 47 placed; }
extra_items-10000() { drop_check 47 47 placed; }
extra_map-missing() { drop_check 0 0 placed; }
extra_pushpin-missing() { e2e_drag "$(pool_x 3)" "$(pool_y 3)" "$(pool_x 8)" "$(pool_y 8)"; drop_check 3 3 placed; }
extra_pushpin-corrupt() { extra_pushpin-missing; }
extra_items-fifo() { pool_all; }
extra_items-zero() { pool_all; }
# The pointer over both buttons, where the window shows its hand.
hover_buttons() {
    local b bx by
    for b in cmdNewGame cmdExit; do
        read -r bx by <<<"$(button_xy "$b")"
        e2e_move "$bx" "$by"; sleep 0.5
        e2e_alive || { fail "$ID: the program died with the pointer over $b"; return; }
    done
    e2e_move 20 20; sleep 0.3
    pass "$ID: the pointer went over both buttons"
}
extra_cursor-png-2048() { hover_buttons; }
extra_cursor-png-256() { hover_buttons; }
extra_skin-url-fifo() { hover_buttons; }
extra_settings-nested-variant() {
    check "$ID: the value removed, the other lines kept" "$(printf '[General]\nkeep=1\n\n[Mapvale]\nafter=2')" \
        "$(cat "$(e2e_settings_file "$HOME_DIR/config")")"
}
extra_settings-readonly-click() {
    local file
    file=$(e2e_settings_file "$HOME_DIR/config")
    if [ -d "$file" ]; then pass "$ID: the folder in the file's place is left"; return; fi
    check "$ID: the file unchanged" "$(printf '[Mapvale]\nother=1')" "$(cat "$file")"
}
# on_screen WHAT X Y: the point lies on the screen of the run.
on_screen() {
    local sw sh
    read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')"
    check "$ID: the screen" "1024 600" "$sw $sh"
    if (($2 >= 0 && $2 < sw && $3 >= 0 && $3 < sh)); then
        pass "$ID: $1 ($2, $3) lies on the screen"
    else
        fail "$ID: $1 ($2, $3) lies off the screen"
    fi
}
extra_screen-1024x600() {
    local top
    top=$(xprop -id "$E2E_MAIN_WID" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
    on_screen "the main window's top-left with its title bar" "$E2E_OX" "$((E2E_OY - ${top:-0}))"
}
extra_sounds-missing() { drop_check 0 0 placed; drop_check 1 5 stays; }
extra_no-sound-server() { drop_check 0 0 placed; drop_check 1 5 stays; }
extra_sound-server-stuck() { drop_check 0 0 placed; drop_check 1 5 stays; }

# A right and a wrong drop heard as their own sounds.
heard_right_wrong() { listen; heard_drop 0 0 correct; heard_drop 1 5 wrong; heard; }
extra_samples-missing() { heard_right_wrong; }
extra_samples-damaged() { heard_right_wrong; }
extra_samples-foreign() { heard_right_wrong; }
extra_samples-dir() { heard_right_wrong; }
extra_sound-replaced() {
    local within=2.5 first
    listen
    # The whole of the complete sound must fit in the stretch, started as late as allowed.
    heard_drop 0 0 complete "$(awk -v w="$within" '$1 == "complete" {printf "%.2f", w + $2 + 0.4}' "$E2E_WORK/refs.txt")"
    heard_drop 1 5 wrong
    heard
    # The stretch starts a tenth of a second before the release (e2e_mark_end).
    first=$(sound_start "$ID-1-complete")
    if [ -n "$first" ] && awk -v f="$first" -v w="$within" 'BEGIN {exit !(f - 0.1 <= w)}'; then
        pass "$ID: the complete sound started ${first} s after the stretch began, within $within s of the release"
    else
        fail "$ID: the complete sound did not start within $within s of the release (start: ${first:-none})"
    fi
}
# The row's server killed after a first right drop, a right drop made while it is gone, then
# the server started again in the same folder: nothing of the lost drop is played late, not
# even when a name picked up and put back in the pool wakes the output, which finds the server
# again; the next right and wrong drop, 2 s apart or more, are heard.
extra_sound-server-restart() {
    local turn gone_at
    listen row
    turn=$(awk -v g="$E2E_GAP" 'BEGIN {printf "%.2f", (g > 2 ? g : 2)}')
    heard_drop 0 0 correct
    heard
    row_sound_kill
    sleep 0.3
    drop_check 1 1 placed
    gone_at=$(date +%s%3N)
    e2e_alive || fail "$ID: the program died with its sound server"
    row_sound_start
    listen row
    e2e_mark_begin
    # More than a second after the look the drop made for the server.
    while (($(date +%s%3N) - gone_at < 1500)); do sleep 0.1; done
    e2e_drag "$(pool_x 2)" "$(pool_y 2)" "$(pool_x 3)" "$(pool_y 3)"
    sleep 1.5
    e2e_mark_end "$ID-restarted" silence
    heard_drop 2 2 correct "$turn"
    heard_drop 3 7 wrong "$turn"
    heard
}
# No server until 3 s after the window showed. A right drop is made before it starts (its
# board is checked, it cannot be heard); once it runs, a first right drop may fall within the
# second after the program's last look for it, so its sound is not checked; 1.5 s after that
# release a right and then a wrong drop must be heard as such.
extra_sound-server-late() {
    local turn shown
    drop_check 0 0 placed
    shown=$((E2E_APP_START + E2E_MAIN_MS))
    while (($(date +%s%3N) - shown < 3000)); do sleep 0.05; done
    row_sound_start
    listen row
    turn=$(awk -v g="$E2E_GAP" 'BEGIN {printf "%.2f", (g > 2 ? g : 2)}')
    drag_marked "$(pool_x 1)" "$(pool_y 1)" "$(drop_x 1)" "$(drop_y 1)"
    e2e_wait_since_mark 1.5
    heard_drop 2 2 correct "$turn"
    heard_drop 3 7 wrong "$turn"
    heard
}
# The decode at start dies; the first right drop tries it again and is heard (late at worst).
extra_decoder-killed-once() {
    for _ in $(seq 100); do [ -e "$CASE/decoder-killed" ] && break; sleep 0.1; done
    check "$ID: the decoder ran once at start and was killed" 1 "$(wc -l <"$CASE/decoder-runs" 2>/dev/null || echo 0)"
    listen
    heard_drop 0 0 correct 5
    heard_drop 1 5 wrong
    heard
    check "$ID: the right drop ran the decoder again, once" 2 "$(wc -l <"$CASE/decoder-runs")"
}
# ends_within SECONDS: the program ends within SECONDS; sets ENDED_STATUS and ENDED_MS.
ends_within() {
    local from i
    from=$(date +%s%3N) ENDED_STATUS=""
    for ((i = 0; i < $1 * 10; i++)); do e2e_alive || break; sleep 0.1; done
    if e2e_alive; then
        fail "$ID: still running $1 s later"
        kill -9 "$E2E_APP_PID" 2>/dev/null || true
        return 1
    fi
    ENDED_STATUS=0
    wait "$E2E_APP_PID" || ENDED_STATUS=$?
    ENDED_MS=$(($(date +%s%3N) - from))
}
# Qt ends a program whose X server is gone with exit(1): the status must be 1, not a crash.
extra_x-server-killed() {
    listen; heard_drop 0 0 correct; heard
    running_checks
    kill -KILL "$ROW_XVFB_PID"
    wait "$ROW_XVFB_PID" 2>/dev/null || true
    ends_within 5 && check "$ID: the X server killed ends it with status 1 (after $ENDED_MS ms)" 1 "$ENDED_STATUS"
}
extra_sigterm() {
    listen; heard_drop 0 0 correct; heard
    running_checks
    kill -TERM "$E2E_APP_PID"
    if ends_within 3; then
        check "$ID: SIGTERM ends it as its close box does (after $ENDED_MS ms), status" 0 "$ENDED_STATUS"
    fi
}

# ----------------------------------------------------------------- one case
run_case() {
    ID=$1 local_expected=$2
    CASE=$E2E_WORK/cases/$ID
    APP=$CASE/app HOME_DIR=$CASE/home
    mkdir -p "$CASE"
    cp -aL "$E2E_APPDIR" "$APP"
    SHOW_AGAIN=1 EXPECT_SPLASH=no EXIT_BY=Exit EXIT_WITHIN=30
    E2E_LAUNCH_ENV=()
    export DISPLAY=$MAIN_DISPLAY XAUTHORITY=$MAIN_XAUTHORITY
    "prep_$ID"
    [ "$SHOW_AGAIN" == - ] || e2e_write_setting "$HOME_DIR/config" "$SHOW_AGAIN"
    e2e_files "$APP" >"$CASE/app-before"
    E2E_APP_HOME=$HOME_DIR
    e2e_launch "$APP/mapvale" "$HOME_DIR"
    declare -F "during_$ID" >/dev/null && "during_$ID"
    local rc=0
    e2e_collect_reports 60 1.5 || rc=$?
    case $rc in
        0) pass "$ID: the main window appeared" ;;
        1) fail "$ID: no main window within 60 s" ;;
        2) fail "$ID: the program ended before its window appeared (status $(wait "$E2E_APP_PID"; echo $?)): $(tail -2 "$HOME_DIR/program.log" | tr '\n' ' ')" ;;
        3) fail "$ID: the program shows reports without end" ;;
    esac
    local want=0
    [ "$local_expected" == none ] || want=$(tr ',' '\n' <<<"$local_expected" | grep -c '[0-9]')
    check "$ID: the number of reports (steps $local_expected)" "$want" "$E2E_REPORT_COUNT"
    if declare -F "post_$ID" >/dev/null; then "post_$ID"; fi
    if [ "$rc" -ne 0 ]; then
        kill -9 "$E2E_APP_PID" 2>/dev/null || true
        return
    fi
    local allowed=$((10000 + E2E_BOX_MS))
    [ "$E2E_SAW_SPLASH" == yes ] && allowed=$((allowed + 5000))
    if ((E2E_MAIN_MS <= allowed)); then
        pass "$ID: window after ${E2E_MAIN_MS} ms (${E2E_BOX_MS} ms of them in reports)"
    else
        fail "$ID: window only after ${E2E_MAIN_MS} ms (${E2E_BOX_MS} ms of them in reports)"
    fi
    check "$ID: splash shown" "$EXPECT_SPLASH" "$E2E_SAW_SPLASH"
    e2e_shot "$CASE/fresh.xwd"
    DROPS=0
    declare -F "extra_$ID" >/dev/null && "extra_$ID"
    # EXIT_BY=none: the row's extra checks ended the program its own way, after running_checks.
    if [ "$EXIT_BY" != none ]; then
        running_checks
        exit_checks
    fi
    e2e_files "$APP" >"$CASE/app-after"
    check "$ID: nothing written beside the program" "" "$(diff "$CASE/app-before" "$CASE/app-after" | grep '^[<>]' || true)"
    check "$ID: nothing written in the home but the setting" "" "$(e2e_written "$HOME_DIR")"
}

# The program still runs, within its memory bound; a picture of its window is kept.
running_checks() {
    e2e_alive && pass "$ID: still running" || fail "$ID: the program has died"
    local peak
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$E2E_APP_PID/status" 2>/dev/null || echo 0)
    PEAKS+=("$ID: $((peak / 1024)) MB")
    if ((peak > 0 && peak <= MEMORY_BOUND_KB)); then
        pass "$ID: peak memory $((peak / 1024)) MB"
    else
        fail "$ID: peak memory $((peak / 1024)) MB, over $((MEMORY_BOUND_KB / 1024)) MB"
    fi
    e2e_keep_screen "$ID"
}

# Exit (or the close box) ends the program in time with status 0.
exit_checks() {
    if [ "$EXIT_BY" == close ]; then
        wmctrl -i -c "$E2E_MAIN_WID"  # the close box in the title bar
    else
        read -r ex ey <<<"$(button_xy cmdExit)"
        e2e_click "$ex" "$ey"
    fi
    local gone=no clicked
    clicked=$(date +%s%3N)
    for _ in $(seq "$EXIT_WITHIN"); do e2e_alive || { gone=yes; break; }; sleep 0.1; done
    if [ "$gone" == yes ]; then
        local status=0
        wait "$E2E_APP_PID" || status=$?
        check "$ID: $EXIT_BY ends it with status 0 (after $(($(date +%s%3N) - clicked)) ms)" 0 "$status"
    else
        fail "$ID: still running $((EXIT_WITHIN / 10)).$((EXIT_WITHIN % 10)) s after $EXIT_BY"
        kill -9 "$E2E_APP_PID" 2>/dev/null || true
    fi
}

# ----------------------------------------------------------------- the matrix
rows=$(awk -F'|' '/^\| `/ {
    id = $2; gsub(/[ `]/, "", id); rep = $4; gsub(/^ +| +$/, "", rep); st = $6; gsub(/^ +| +$/, "", st)
    print id "\t" rep "\t" st }' "$MATRIX")
[ -n "$rows" ] || die "no rows in $MATRIX"
skipped=()
while IFS=$'\t' read -r id expected status; do
    if [ -n "${CASES:-}" ] && ! grep -qw -- "$id" <<<"$CASES"; then continue; fi
    declare -F "prep_$id" >/dev/null || { [ "$status" != checked ] || fail "$id: no preparation for this row"; }
    ROW_KNOWN=""
    case $status in
        checked) ;;
        FAILING*) ROW_KNOWN=${status#FAILING}; ROW_KNOWN=${ROW_KNOWN#: } ;;
        *) skipped+=("$id: $status"); continue ;;
    esac
    say "case $id (expected reports: $expected)"
    run_case "$id" "$expected"
done <<<"$rows"

if ((${#PEAKS[@]})); then
    say "peak resident memory (VmHWM) of each run:"
    printf '    %s\n' "${PEAKS[@]}"
fi
if ((${#skipped[@]})); then
    say "rows not run, with their reasons:"
    printf '    %s\n' "${skipped[@]}"
fi
e2e_finish
