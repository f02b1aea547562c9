# Shared by the end-to-end scripts: a private X display with a window manager, a private
# sound server with a null sink, the program installed into a temporary prefix, and the
# means to play it as a person would (xdotool) and to see and hear what it does.
#
# A script sources this file with BUILD_DIR set to a configured and built tree, then calls
# e2e_setup. Everything it starts is stopped again by the EXIT trap.

set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=$(cd "$E2E_HERE/../.." && pwd)
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
E2E_POINTS_BIN=${E2E_POINTS_BIN:-$BUILD_DIR/tests/e2e/e2e_points}
PROBE="python3 $E2E_HERE/probe.py"

E2E_FAILS=0
E2E_FAILED=()  # each failure's line, repeated at the end where a long log's tail shows it
E2E_CHECKS=0
E2E_XFAILS=0
E2E_PIDS=()
# The group of checks under way; a group listed in known-failing.tsv for this script reports
# its failures as known (XFAIL) instead of failing the run.
E2E_GROUP=""

say() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
known_failing() {
    [ -n "$E2E_GROUP" ] || return 1
    awk -F'\t' -v s="$(basename "$0")" -v g="$E2E_GROUP" '$1 == s && $2 == g {print $3; f = 1} END {exit !f}' \
        "$E2E_HERE/known-failing.tsv"
}
pass() { E2E_CHECKS=$((E2E_CHECKS + 1)); printf '  ok    %s\n' "$*"; }
fail() {
    local reason
    E2E_CHECKS=$((E2E_CHECKS + 1))
    if reason=$(known_failing); then
        E2E_XFAILS=$((E2E_XFAILS + 1))
        printf '  XFAIL %s  [known: %s]\n' "$*" "$reason"
        return 0
    fi
    E2E_FAILS=$((E2E_FAILS + 1))
    E2E_FAILED+=("$*")
    printf '  FAIL  %s\n' "$*"
    # A picture of the window for each of the first few failures.
    if [ -n "${E2E_MAIN_WID:-}" ] && [ "$E2E_FAILS" -le 5 ]; then e2e_keep_screen "failure-$E2E_FAILS" || true; fi
}
# check DESCRIPTION EXPECTED ACTUAL
check() { if [ "$2" == "$3" ]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi; }
die() { printf 'E2E ERROR: %s\n' "$*" >&2; exit 1; }

e2e_finish() {
    local passed=$((E2E_CHECKS - E2E_FAILS - E2E_XFAILS))
    echo
    if [ -s "$E2E_WORK/opened-urls.txt" ]; then
        echo "the home page was opened $(wc -l <"$E2E_WORK/opened-urls.txt") time(s): $(sort -u "$E2E_WORK/opened-urls.txt" | tr '\n' ' ')"
    fi
    ((E2E_XFAILS == 0)) || echo "$E2E_XFAILS known failures (XFAIL above, with the reason from tests/e2e/known-failing.tsv or docs/fault-matrix.md)"
    ((E2E_FAILS == 0)) || printf 'failed:\n%s\n' "$(printf '  FAIL  %s\n' "${E2E_FAILED[@]}")"
    echo "$(basename "$0"): $passed passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}

e2e_cleanup() {
    local pid
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || true
    done
    sleep 0.3
    for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    if [ -n "${E2E_WORK:-}" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
}

e2e_require() {
    local t
    for t in Xvfb xauth xdotool xwininfo xwd xclip openbox wmctrl pulseaudio pactl parecord \
             sox python3 cmake paplay; do
        command -v "$t" >/dev/null || die "$t is missing: run scripts/install-deps.sh"
    done
    if [ "$E2E_SOUND" == pipewire ]; then
        for t in pipewire wireplumber pipewire-pulse pw-dump dbus-daemon; do
            env ${E2E_PW_ENV[@]+"${E2E_PW_ENV[@]}"} sh -c 'command -v "$1"' sh "$t" >/dev/null \
                || die "$t is missing: run scripts/install-deps.sh test"
        done
    fi
}

# A private X server with an authority file, and openbox, so windows get a frame with a
# close box, focus and stacking as on a desktop. e2e_start_display [NAME] starts another one,
# of the size E2E_SCREEN gives, with its files named after NAME; it becomes DISPLAY.
e2e_start_display() {
    local tag=${1:+-$1}
    export XAUTHORITY=$E2E_WORK/xauthority$tag
    : > "$XAUTHORITY"
    local fifo=$E2E_WORK/displayfd$tag n
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -auth "$XAUTHORITY" \
        3>"$fifo" >"$E2E_WORK/xvfb$tag.log" 2>&1 &
    E2E_PIDS+=($!)
    read -r -t 15 n <"$fifo" || die "Xvfb did not start: $(cat "$E2E_WORK/xvfb$tag.log")"
    export DISPLAY=:$n
    xauth -f "$XAUTHORITY" add "$DISPLAY" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || die "display $DISPLAY does not answer"
    mkdir -p "$E2E_WORK/wm-home$tag"
    local attempt
    for attempt in 1 2 3; do
        HOME=$E2E_WORK/wm-home$tag openbox --sm-disable >"$E2E_WORK/openbox$tag.log" 2>&1 &
        E2E_PIDS+=($!)
        for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    die "openbox did not start: $(cat "$E2E_WORK/openbox$tag.log")"
}

# The sound server the program plays to: E2E_SOUND=pulseaudio (the default) or pipewire.
# Either way it is private to the run, its default sink is a null sink named "e2e" whose
# monitor can be recorded, and the program finds it through XDG_RUNTIME_DIR.
E2E_SOUND=${E2E_SOUND:-pulseaudio}
case $E2E_SOUND in
    pulseaudio | pipewire) ;;
    *) echo "E2E ERROR: E2E_SOUND must be pulseaudio or pipewire, not '$E2E_SOUND'" >&2; exit 1 ;;
esac

# PipeWire as scripts/install-deps.sh unpacked it where apt could not install it beside
# PulseAudio: a root folder holding usr/bin/pipewire-pulse, used where none is installed.
if [ -z "${E2E_PIPEWIRE_ROOT:-}" ] && ! command -v pipewire-pulse >/dev/null \
    && [ -x /var/cache/mapvale/pipewire/root/usr/bin/pipewire-pulse ]; then
    E2E_PIPEWIRE_ROOT=/var/cache/mapvale/pipewire/root
fi
E2E_PIPEWIRE_ROOT=${E2E_PIPEWIRE_ROOT:-}
E2E_PW_ENV=()  # what the PipeWire programs need to run from E2E_PIPEWIRE_ROOT
if [ -n "$E2E_PIPEWIRE_ROOT" ]; then
    E2E_PW_LIB=$E2E_PIPEWIRE_ROOT/usr/lib/$(gcc -print-multiarch)
    E2E_PW_ENV=(PATH="$E2E_PIPEWIRE_ROOT/usr/bin:$PATH" LD_LIBRARY_PATH="$E2E_PW_LIB"
        SPA_PLUGIN_DIR="$E2E_PW_LIB/spa-0.2" PIPEWIRE_MODULE_DIR="$E2E_PW_LIB/pipewire-0.3"
        WIREPLUMBER_MODULE_DIR="$(echo "$E2E_PW_LIB"/wireplumber-0.*)"
        WIREPLUMBER_DATA_DIR="$E2E_PIPEWIRE_ROOT/usr/share/wireplumber")
fi

# E2E_SOUND_DEBUG=4 makes either server log in detail (pulse.log, pipewire-pulse.log...).
e2e_start_sound() {
    export XDG_RUNTIME_DIR=$E2E_WORK/run
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    "e2e_start_$E2E_SOUND"
    local i
    for i in $(seq 100); do
        [ "$(pactl get-default-sink 2>/dev/null)" == e2e ] && break
        sleep 0.1
    done
    [ "$(pactl get-default-sink 2>/dev/null)" == e2e ] \
        || die "$E2E_SOUND has no default sink e2e: $(pactl info 2>&1 | tail -3)"
}

# PulseAudio with no module but the socket and the null sink.
e2e_start_pulseaudio() {
    mkdir -p "$E2E_WORK/pa-home"
    cat >"$E2E_WORK/pa.pa" <<'EOF'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=e2e rate=44100 channels=2
load-module module-stream-restore restore_device=false
set-default-sink e2e
EOF
    # As root the daemon refuses to fork (-D) outside system mode, so it runs in the
    # background of this script instead; without module-suspend-on-idle the sink never
    # sleeps between sounds.
    HOME=$E2E_WORK/pa-home pulseaudio -n -F "$E2E_WORK/pa.pa" --exit-idle-time=-1 \
        --disallow-exit --use-pid-file=no --log-target=stderr ${E2E_SOUND_DEBUG:+--log-level=$E2E_SOUND_DEBUG} \
        >"$E2E_WORK/pulse.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || die "pulseaudio did not start: $(tail -5 "$E2E_WORK/pulse.log")"
}

# PipeWire as a desktop runs it: pipewire, the session manager wireplumber and the PulseAudio
# service pipewire-pulse (whose socket is $XDG_RUNTIME_DIR/pulse/native), on a session bus of
# their own, with their configuration and state in the run's folder. The null sink is
# declared in pipewire's configuration; no device is looked for (ALSA, Bluetooth, cameras) and,
# with no DISPLAY, no X11 bell is loaded, so nothing but the program plays to it.
# E2E_SOUND_DEBUG (a PIPEWIRE_DEBUG level, e.g. 4, or topic:level, e.g. mod.protocol-pulse:4)
# makes the three servers log in detail.
e2e_start_pipewire() {
    local conf=$E2E_WORK/pw-config
    mkdir -p "$conf/pipewire/pipewire.conf.d" "$conf/wireplumber/main.lua.d" \
        "$conf/wireplumber/bluetooth.lua.d" "$conf/wireplumber/wireplumber.conf.d" \
        "$E2E_WORK/pw-state" "$E2E_WORK/pw-home"
    cat >"$conf/pipewire/pipewire.conf.d/60-e2e.conf" <<'EOF'
context.objects = [
    {   factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = e2e
            node.description = "e2e null sink"
            media.class      = Audio/Sink
            audio.position   = [ FL FR ]
            priority.session = 2000
            object.linger    = true
            monitor.channel-volumes = true
        }
    }
]
EOF
    # wireplumber 0.4 reads Lua, 0.5 reads the same as pipewire; each ignores the other.
    printf '%s_monitor.enabled = false\n' alsa v4l2 libcamera >"$conf/wireplumber/main.lua.d/60-e2e.lua"
    echo 'bluez_monitor.enabled = false' >"$conf/wireplumber/bluetooth.lua.d/60-e2e.lua"
    cat >"$conf/wireplumber/wireplumber.conf.d/60-e2e.conf" <<'EOF'
wireplumber.profiles = {
    main = {
        monitor.alsa = disabled
        monitor.alsa-midi = disabled
        monitor.bluez = disabled
        monitor.bluez.seat-monitoring = disabled
        monitor.v4l2 = disabled
        monitor.libcamera = disabled
    }
}
EOF
    if [ -n "$E2E_PIPEWIRE_ROOT" ]; then
        # The unpacked stock configuration with the files above added, each server's in one
        # folder, as the servers read no other where one is named.
        local name
        for name in pipewire wireplumber; do
            mkdir -p "$E2E_WORK/sysconf/$name"
            cp -r "$E2E_PIPEWIRE_ROOT/usr/share/$name/." "$conf/$name/." "$E2E_WORK/sysconf/$name/"
        done
        E2E_PW_ENV+=(PIPEWIRE_CONFIG_DIR="$E2E_WORK/sysconf/pipewire"
            WIREPLUMBER_CONFIG_DIR="$E2E_WORK/sysconf/wireplumber")
    fi
    local bus=$XDG_RUNTIME_DIR/bus
    dbus-daemon --session --nofork --nopidfile --nosyslog --address="unix:path=$bus" \
        >"$E2E_WORK/dbus.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 50); do [ -S "$bus" ] && break; sleep 0.1; done
    [ -S "$bus" ] || die "the session bus did not start: $(tail -5 "$E2E_WORK/dbus.log")"
    local env=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$E2E_WORK/pw-home" XDG_CONFIG_HOME="$conf"
        XDG_STATE_HOME="$E2E_WORK/pw-state" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" ${E2E_PW_ENV[@]+"${E2E_PW_ENV[@]}"}
        ${E2E_SOUND_DEBUG:+PIPEWIRE_DEBUG=$E2E_SOUND_DEBUG WIREPLUMBER_DEBUG=$E2E_SOUND_DEBUG})
    "${env[@]}" pipewire >"$E2E_WORK/pipewire.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || die "pipewire did not start: $(tail -5 "$E2E_WORK/pipewire.log")"
    "${env[@]}" wireplumber >"$E2E_WORK/wireplumber.log" 2>&1 &
    E2E_PIDS+=($!)
    "${env[@]}" pipewire-pulse >"$E2E_WORK/pipewire-pulse.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || die "pipewire-pulse did not start: $(tail -5 "$E2E_WORK/pipewire-pulse.log")"
}

# Lays the program out as installed and gives its folder: the executable beside links to its
# files in share/mapvale (a copy of the folder must follow the links: cp -L).
e2e_install() {
    local prefix=$E2E_WORK/prefix
    cmake --install "$BUILD_DIR" --prefix "$prefix" >"$E2E_WORK/install.log" 2>&1 \
        || die "cmake --install failed: $(tail -5 "$E2E_WORK/install.log")"
    E2E_APPDIR=$prefix/libexec/mapvale
    E2E_LAUNCHER=$prefix/bin/mapvale
    [ -x "$E2E_APPDIR/mapvale" ] || die "no executable at $E2E_APPDIR/mapvale"
    [ -x "$E2E_LAUNCHER" ] || die "no launcher at $E2E_LAUNCHER"
    "$E2E_POINTS_BIN" >"$E2E_WORK/points.tsv"
    # A desktop's media back end listed its plugins long ago (GStreamer keeps that registry in
    # the user's cache). Every run here shares one, made now by one decode, so that no case
    # with a home of its own pays for listing them again.
    export GST_REGISTRY=$E2E_WORK/gst-registry.bin
    "$E2E_APPDIR/mapvale-sound-decoder" <"$E2E_APPDIR/sounds/correct.wma" >/dev/null 2>&1 || true
}

# The desktop's URL opener: the game opens its publisher's home page on about one start in a
# hundred. A desktop has xdg-open; here it only notes the address, so that no browser starts
# and the draw never turns into an error report.
e2e_desktop_opener() {
    mkdir -p "$E2E_WORK/desktop-bin"
    printf '#!/bin/sh\necho "$*" >>"%s/opened-urls.txt"\n' "$E2E_WORK" >"$E2E_WORK/desktop-bin/xdg-open"
    chmod +x "$E2E_WORK/desktop-bin/xdg-open"
}

e2e_setup() {
    e2e_require
    rm -f "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}/$(basename "$0" .sh)"-*.png
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mapvale-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    e2e_start_display
    e2e_start_sound
    e2e_install
    e2e_desktop_opener
    say "display $DISPLAY, sound server in $XDG_RUNTIME_DIR, program in $E2E_APPDIR"
}

# The per-user settings file below the settings folder a run is given: the organisation
# "Brackwin" with no application name of its own, group "Mapvale".
e2e_settings_file() { echo "$1/Brackwin.conf"; }

# e2e_write_setting CONFIG_DIR VALUE: stores "ShowAgain" as the program would find it.
e2e_write_setting() {
    local file
    file=$(e2e_settings_file "$1")
    mkdir -p "$(dirname "$file")"
    printf '[Mapvale]\nShowAgain=%s\n' "$2" >"$file"
}

e2e_read_setting() {
    local file
    file=$(e2e_settings_file "$1")
    [ -f "$file" ] || { echo "<absent>"; return; }
    sed -n 's/^ShowAgain=//p' "$file" | tr -d '"'
}

# e2e_launch COMMAND HOME_DIR: starts the program with its own home and settings folder.
# Sets E2E_APP_PID. Extra environment for the run may be given in E2E_LAUNCH_ENV (array).
e2e_launch() {
    local cmd=$1 home=$2
    mkdir -p "$home/config" "$home/cache" "$home/data"
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
        XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=xcb PATH="$E2E_WORK/desktop-bin:$PATH" ${E2E_LAUNCH_ENV[@]+"${E2E_LAUNCH_ENV[@]}"} \
        "$cmd" >"$home/program.log" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=("$E2E_APP_PID")
    E2E_APP_START=$(date +%s%3N)
}

e2e_alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# Visible windows of the program whose title is exactly NAME, one id a line.
e2e_windows() { xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "^$1\$" 2>/dev/null || true; }

e2e_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
e2e_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x, y}'; }

# The main window: titled "Mapvale" with the designed client area of 999 x 706 pixels.
e2e_main_window() {
    local w
    for w in $(e2e_windows Mapvale); do
        [ "$(e2e_size "$w")" == "999x706" ] && { echo "$w"; return 0; }
    done
    return 1
}

# The splash: titled "Mapvale" too, but not of the main window's size.
e2e_splash_window() {
    local w
    for w in $(e2e_windows Mapvale); do
        [ "$(e2e_size "$w")" != "999x706" ] && { echo "$w"; return 0; }
    done
    return 1
}

# Dismisses every "Application Error" box as it appears until the main window is shown and
# has stayed free of new boxes for QUIET seconds, or TIMEOUT seconds pass. Counts them in
# E2E_REPORT_COUNT. (Qt's message boxes on X11 offer their text to no outside tool, so the
# step numbers they name are left to the unit tests of the guarded handlers.)
e2e_collect_reports() {
    local timeout=${1:-20} quiet=${2:-1.5}
    local deadline quiet_until="" now wid quiet_ms
    local box_from
    E2E_REPORT_COUNT=0
    E2E_BOX_MS=0
    E2E_SAW_SPLASH=no
    E2E_MAIN_MS=""
    quiet_ms=$(awk -v q="$quiet" 'BEGIN{printf "%d", q * 1000}')
    deadline=$(($(date +%s%3N) + timeout * 1000))
    while :; do
        now=$(date +%s%3N)
        ((now > deadline)) && return 1
        e2e_alive || return 2
        wid=$(e2e_windows "Application Error" | head -1)
        if [ -n "$wid" ]; then
            box_from=$now
            sleep 0.2
            E2E_BOX_PICTURES=$((${E2E_BOX_PICTURES:-0} + 1))
            if ((E2E_BOX_PICTURES <= 12)); then
                mkdir -p "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}"
                xwd -silent -id "$wid" -out "$E2E_WORK/box.xwd" 2>/dev/null \
                    && $PROBE png "$E2E_WORK/box.xwd" \
                        "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}/$(basename "$0" .sh)-report-$E2E_BOX_PICTURES.png" || true
            fi
            E2E_REPORT_COUNT=$((E2E_REPORT_COUNT + 1))
            xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
            xdotool key --clearmodifiers Return
            for _ in $(seq 30); do
                xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Application Error$' 2>/dev/null \
                    | grep -qx "$wid" || break
                sleep 0.1
            done
            quiet_until=""
            E2E_BOX_MS=$((E2E_BOX_MS + $(date +%s%3N) - box_from))
            ((E2E_REPORT_COUNT > 60)) && return 3
            continue
        fi
        e2e_splash_window >/dev/null && E2E_SAW_SPLASH=yes
        if E2E_MAIN_WID=$(e2e_main_window); then
            [ -z "$E2E_MAIN_MS" ] && E2E_MAIN_MS=$(($(date +%s%3N) - E2E_APP_START))
            [ -z "$quiet_until" ] && quiet_until=$((now + quiet_ms))
            ((now > quiet_until)) && break
        fi
        sleep 0.1
    done
    read -r E2E_OX E2E_OY <<<"$(e2e_origin "$E2E_MAIN_WID")"
    return 0
}

# Waits for the main window with no report expected; sets E2E_MAIN_WID and the origin of
# its client area E2E_OX E2E_OY.
e2e_wait_main() {
    local rc=0
    e2e_collect_reports "${1:-20}" "${2:-1}" || rc=$?
    case $rc in
        0) ;;
        1) die "the main window did not appear" ;;
        2) die "the program ended before its window appeared ($(tail -3 "$E2E_APP_HOME/program.log" 2>/dev/null))" ;;
        3) die "the program shows reports without end" ;;
    esac
    [ "$E2E_REPORT_COUNT" -eq 0 ] || fail "$E2E_REPORT_COUNT unexpected error reports at start-up"
}

e2e_shot() { xwd -silent -id "$E2E_MAIN_WID" -out "$1"; }

# Keeps a picture of the main window for a person to look at.
e2e_keep_screen() {
    local out=${E2E_SHOTS:-$BUILD_DIR/e2e-shots}
    mkdir -p "$out"
    xwd -silent -id "$E2E_MAIN_WID" -out "$E2E_WORK/keep.xwd" 2>/dev/null || return 0
    $PROBE png "$E2E_WORK/keep.xwd" "$out/$(basename "$0" .sh)-$1.png"
}

# Moves the pointer to a point of the main window's client area.
e2e_move() { xdotool mousemove "$((E2E_OX + $1))" "$((E2E_OY + $2))"; }

# e2e_drag X1 Y1 X2 Y2: presses at the first point of the client area, moves to the second
# in a few steps and releases there, as a hand would.
e2e_drag() {
    local x1=$1 y1=$2 x2=$3 y2=$4 i
    e2e_move "$x1" "$y1"; sleep 0.05
    xdotool mousedown 1; sleep 0.05
    for i in 1 2 3 4 5 6 7 8; do
        e2e_move "$((x1 + (x2 - x1) * i / 8))" "$((y1 + (y2 - y1) * i / 8))"
        sleep 0.02
    done
    e2e_move "$x2" "$y2"; sleep 0.05
    xdotool mouseup 1; sleep 0.1
}

e2e_click() { e2e_move "$1" "$2"; sleep 0.05; xdotool click 1; sleep 0.1; }

# Points from the map and window tables (pixels of the client area).
pt() { awk -F'\t' -v k="$2" -v f="$3" '$1=="country" && $2==k {print $f}' "$E2E_WORK/points.tsv"; }
pool_x() { pt c "$1" 4; }
pool_y() { pt c "$1" 5; }
drop_x() { pt c "$1" 10; }
drop_y() { pt c "$1" 11; }
leader_of() { pt c "$1" 17; }
country_name() { pt c "$1" 3; }
button_xy() { awk -F'\t' -v b="$1" '$1=="button" && $2==b {print $3, $4}' "$E2E_WORK/points.tsv"; }
sea_xy() { awk -F'\t' '$1=="sea" {print $2, $3}' "$E2E_WORK/points.tsv"; }

# The board as the screen shows it, against the fresh board in $E2E_WORK/fresh.xwd.
e2e_board() {
    e2e_shot "$E2E_WORK/now.xwd"
    $PROBE board "$E2E_WORK/now.xwd" "$E2E_WORK/fresh.xwd" "$E2E_WORK/points.tsv"
}

# Snapshot of every file below DIR (path, size, modification time), to tell what a run wrote.
e2e_files() { (cd "$1" && find . -path ./program.log -prune -o -print0 | sort -z | xargs -0 stat -c '%n %s %Y' 2>/dev/null) || true; }

# ----------------------------------------------------------------------------- sound

# Decodes the three sound files shipped with the program and notes how each sounds (length,
# zero crossings a second) in $E2E_WORK/refs.txt; sets E2E_GAP to a pause long enough for the
# correct or the wrong sound to start and end before the next action (the media back end
# takes up to about a second to start a sound).
e2e_sound_refs() {
    local n f longest=0
    : >"$E2E_WORK/refs.txt"
    for n in correct complete wrong; do
        f=$E2E_APPDIR/sounds/$n.wma
        [ -f "$f" ] || die "no sound file $f"
        # decoded as the game decodes it, by its own decoder on the system's media back end
        "$E2E_APPDIR/mapvale-sound-decoder" <"$f" >"$E2E_WORK/ref-$n.raw" || die "cannot decode $f"
        sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/ref-$n.raw" \
            -r 22050 -c 1 "$E2E_WORK/ref-$n.wav" || die "cannot convert the samples of $f"
        echo "$n $($PROBE reference "$E2E_WORK/ref-$n.wav")" >>"$E2E_WORK/refs.txt"
    done
    say "the shipped sounds (name, seconds, zero crossings a second):"
    sed 's/^/    /' "$E2E_WORK/refs.txt"
    E2E_GAP=$(awk '$1 != "complete" && $2 > m {m = $2} END {printf "%.2f", m + 1.2}' "$E2E_WORK/refs.txt")
    E2E_COMPLETE_GAP=$(awk '$1 == "complete" {printf "%.2f", $2 + 1.2}' "$E2E_WORK/refs.txt")
}

# Records the null sink's monitor from now on; marks are kept relative to this start.
# E2E_REC_ENV (array) gives the recorder the environment that reaches another sound server
# than the run's own (XDG_RUNTIME_DIR, PULSE_SERVER).
e2e_record_start() {
    # The recording before this one would be taken for the new one until parecord opens it.
    rm -f "$E2E_WORK/rec.wav"
    env ${E2E_REC_ENV[@]+"${E2E_REC_ENV[@]}"} parecord --device=e2e.monitor --rate=22050 --channels=1 --format=s16le --file-format=wav \
        --latency-msec=20 "$E2E_WORK/rec.wav" >"$E2E_WORK/parecord.log" 2>&1 &
    E2E_REC_PID=$!
    E2E_PIDS+=("$E2E_REC_PID")
    # The stream takes a while to start, so the recording's first sample is dated from its
    # growth: once it holds a fifth of a second, that much time has passed since sample 0.
    local size=0 now
    for _ in $(seq 100); do
        size=$(stat -c %s "$E2E_WORK/rec.wav" 2>/dev/null || echo 0)
        now=$(date +%s%3N)
        ((size > 44 + 2 * 4410)) && break
        sleep 0.02
    done
    ((size > 44 + 2 * 4410)) || die "parecord records nothing: $(cat "$E2E_WORK/parecord.log")"
    E2E_REC_T0=$((now - (size - 44) * 1000 / (2 * 22050)))
    : >"$E2E_WORK/marks.txt"
    : >"$E2E_WORK/expected-sounds.txt"
    e2e_trace_start
    sleep 0.2
}

# E2E_SOUND_TRACE=1: while the recording runs, notes every change of the server's playback
# streams in $E2E_WORK/streams.log, in milliseconds of the recording: each sink input (corked
# or not, its client's application.name, application.id and media.role) and the null sink's
# state as pactl tells them, and under PipeWire each stream node's state as pw-dump tells it.
# The marks of the actions are noted there too. The log is copied into $BUILD_DIR/e2e-logs.
e2e_trace_start() {
    [ -n "${E2E_SOUND_TRACE:-}" ] || return 0
    local tracer=$E2E_HERE/streams.py
    env ${E2E_PW_ENV[@]+"${E2E_PW_ENV[@]}"} python3 "$tracer" "$E2E_SOUND" "$E2E_REC_T0" \
        >>"$E2E_WORK/streams.log" 2>&1 &
    E2E_PIDS+=($!)
}
e2e_trace_note() {
    [ -n "${E2E_SOUND_TRACE:-}" ] || return 0
    echo "$(($(date +%s%3N) - E2E_REC_T0)) ---- $*" >>"$E2E_WORK/streams.log"
}
e2e_trace_keep() {
    [ -n "${E2E_SOUND_TRACE:-}" ] || return 0
    local out=$BUILD_DIR/e2e-logs/$(basename "$0" .sh)-$E2E_SOUND f
    rm -rf "$out"; mkdir -p "$out"
    for f in streams.log marks.txt heard.txt pulse.log pipewire.log wireplumber.log pipewire-pulse.log; do
        [ -f "$E2E_WORK/$f" ] && cp "$E2E_WORK/$f" "$out/"
    done
    [ -f "$E2E_WORK/rec.wav" ] && cp "$E2E_WORK/rec.wav" "$out/"
    find "$E2E_WORK" -name program.log | while read -r f; do cp "$f" "$out/$(basename "$(dirname "$f")")-program.log"; done
    say "sound logs kept in $out"
}

e2e_record_stop() {
    sleep 0.3
    kill -INT "$E2E_REC_PID" 2>/dev/null || true
    wait "$E2E_REC_PID" 2>/dev/null || true
}

# e2e_mark_begin: the moment an action starts; e2e_mark_end LABEL EXPECTED: the stretch since
# then must sound like EXPECTED (correct, wrong, complete or silence). Both ends are taken a
# tenth of a second early: the recording reaches the file a little after it is heard.
e2e_mark_begin() { E2E_MARK=$(($(date +%s%3N) - E2E_REC_T0)); e2e_trace_note begin; }
e2e_mark_end() {
    local end=$(($(date +%s%3N) - E2E_REC_T0))
    awk -v a="$E2E_MARK" -v b="$end" -v l="$1" 'BEGIN{printf "%.3f %.3f %s\n", (a - 100) / 1000, (b - 100) / 1000, l}' \
        >>"$E2E_WORK/marks.txt"
    echo "$1	$2" >>"$E2E_WORK/expected-sounds.txt"
    e2e_trace_note "end $1 (expected: $2)"
}

# Compares what was heard in each marked stretch with what was expected.
e2e_check_sounds() {
    local label heard rest expected
    $PROBE sounds "$E2E_WORK/rec.wav" "$E2E_WORK/marks.txt" "$E2E_WORK/refs.txt" >"$E2E_WORK/heard.txt"
    while IFS=$'\t' read -r label heard rest; do
        expected=$(awk -F'\t' -v l="$label" '$1 == l {print $2}' "$E2E_WORK/expected-sounds.txt")
        if [ "$heard" == "$expected" ]; then
            pass "sound after $label: $heard ${rest:+($rest)}"
        else
            fail "sound after $label: expected $expected, heard $heard ${rest:+($rest)}"
        fi
    done <"$E2E_WORK/heard.txt"
    e2e_trace_keep
}

# Sleeps until SECONDS have passed since the last e2e_mark_begin.
e2e_wait_since_mark() {
    local left
    left=$(awk -v s="$1" -v m="$E2E_MARK" -v n="$(($(date +%s%3N) - E2E_REC_T0))" \
        'BEGIN{l = s - (n - m) / 1000; printf "%.2f", (l > 0 ? l : 0)}')
    sleep "$left"
}

# Files in the given homes that a run wrote, other than its log, the setting, and the caches
# that the platform's libraries keep for every program (PulseAudio's client cookie, the
# GStreamer plugin registry, fontconfig's cache), which a desktop already holds. A sound
# decoder stopped at Exit while it builds a fresh registry leaves GStreamer's temporary copy.
e2e_written() {
    find "$@" -type f ! -name program.log ! -path '*/config/Brackwin.conf' \
        ! -path '*/config/pulse/cookie' ! -path '*/cache/gstreamer-1.0/registry.*.bin*' \
        ! -path '*/cache/fontconfig/*' | sed "s|$E2E_WORK/||"
}

# The program's stream as the volume mixer shows it: "name|id|icon|role|stream|volume" (the
# volume in percent of the first channel), or nothing while it has none.
e2e_game_stream() {
    pactl -f json list sink-inputs 2>/dev/null | python3 -c '
import json, sys
for s in json.load(sys.stdin):
    p = s.get("properties", {})
    if p.get("application.process.id") == sys.argv[1]:
        v = next(iter(s.get("volume", {}).values()), {}).get("value_percent", "?").strip()
        print("|".join([p.get("application.name", ""), p.get("application.id", ""),
                        p.get("application.icon_name", ""), p.get("media.role", ""),
                        p.get("media.name", ""), v]))
        break
' "$E2E_APP_PID"
}

# e2e_early_drop K: drags name K onto its country as soon as the main window shows, in one
# xdotool command of a few moves, and begins a mark at the release (the recording must run).
# Prints how long after the window was found the button came up, in E2E_EARLY_MS. Sets
# E2E_MAIN_WID and the client area's origin E2E_OX E2E_OY. Fails when no window shows.
e2e_early_drop() {
    local k=$1 w found x1 y1 x2 y2 deadline px py dx dy
    # The points are looked up before the window shows, so that only the drag follows it.
    px=$(pool_x "$k") py=$(pool_y "$k") dx=$(drop_x "$k") dy=$(drop_y "$k")
    deadline=$(($(date +%s%3N) + 30000))
    until w=$(e2e_main_window); do
        e2e_alive || return 1
        (($(date +%s%3N) < deadline)) || return 1
        sleep 0.01
    done
    found=$(date +%s%3N)
    E2E_MAIN_WID=$w
    read -r E2E_OX E2E_OY <<<"$(e2e_origin "$w")"
    x1=$((E2E_OX + px)) y1=$((E2E_OY + py)) x2=$((E2E_OX + dx)) y2=$((E2E_OY + dy))
    xdotool mousemove "$x1" "$y1" sleep 0.02 mousedown 1 sleep 0.02 \
        mousemove "$(((x1 * 3 + x2) / 4))" "$(((y1 * 3 + y2) / 4))" sleep 0.01 \
        mousemove "$(((x1 + x2) / 2))" "$(((y1 + y2) / 2))" sleep 0.01 \
        mousemove "$(((x1 + x2 * 3) / 4))" "$(((y1 + y2 * 3) / 4))" sleep 0.01 \
        mousemove "$x2" "$y2" sleep 0.02 mouseup 1
    e2e_mark_begin
    E2E_EARLY_MS=$(($(date +%s%3N) - found))
    say "the main window found, $(country_name "$k") dropped on its country: released $E2E_EARLY_MS ms later"
}
