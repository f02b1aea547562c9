#!/usr/bin/env bash
# How soon a sound is heard after it is asked for, for the game's sound player and for the
# floor, in one run against one private sound server whose null sink is recorded:
#   floor   bench_soundfloor: the simplest program that sounds on request, a stream already
#           open and a click ready in memory, written the moment it is asked for;
#   player  bench_soundlatency: the game's sound player with the shipped sounds, made ready
#           first (as the window does when the first name is dragged), playing what a game
#           plays: a run of right drops, some wrong ones, the complete sound, then more;
#   game    the installed game started fresh under a private X server (its own home, the
#           splash off), a name dragged onto its country 0.3 s after the main window's first
#           paint: the delay from the mouse release. Once with the shipped sounds (played from
#           the samples the build made) and once with sounds/correct.wma replaced by a copy of
#           complete.wma, which the game must decode first (with a fresh home, the decoder's
#           first run also builds the media back end's plugin registry), and once more with
#           the replaced sound in the home of that start, where the registry is built.
# Each request is dated on the wall clock; the recording is dated from when its chunks of
# samples arrive, which is within a millisecond of when the server played them. The delay is from the request
# to the first audible sample (above -40 dBFS, after 10 ms of quiet). A sound asked for while
# the one before still rings (the complete sound is 2.3 s long) must cut that one off: it is
# counted as heard when it starts at once and the one before is not heard after it. Prints each
# delay, then for both the median, worst and first delay, the sounds heard, and their ratio;
# also the player's peak memory before and after it got ready.
# Usage: BUILD_DIR=build bash bench/sound-latency.sh [GAP_MS] [ROUNDS] [lazy]
set -euo pipefail
export BUILD_DIR=${BUILD_DIR:-build}
GAP=${1:-1200}
ROUNDS=${2:-2}
source "$(dirname "$0")/../tests/e2e/lib.sh"
BENCH=$BUILD_DIR/bench/bench_soundlatency
FLOOR=$BUILD_DIR/bench/bench_soundfloor
[ -x "$BENCH" ] && [ -x "$FLOOR" ] && [ -x "$E2E_POINTS_BIN" ] \
    || die "build them first: cmake --build $BUILD_DIR --target bench_soundlatency bench_soundfloor e2e_points mapvale mapvale-sound-decoder"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mapvale-sound.XXXXXX")
trap e2e_cleanup EXIT
e2e_start_sound
e2e_start_display
e2e_install
e2e_desktop_opener

# The recorder: the monitor's raw samples, and when each chunk of them arrived.
parec --device=e2e.monitor --raw --rate=44100 --channels=1 --format=s16le --latency-msec=5 \
    2>"$E2E_WORK/parec.log" | python3 -c '
import sys, time
out, log, pos = open(sys.argv[1], "wb"), open(sys.argv[2], "w"), 0
while chunk := sys.stdin.buffer.read1(4096):
    now = time.time() * 1000
    out.write(chunk); out.flush(); pos += len(chunk) // 2
    log.write("%.2f %d\n" % (now, pos)); log.flush()
' "$E2E_WORK/rec.raw" "$E2E_WORK/rec.log" &
E2E_PIDS+=($!)
recorded() { [ -f "$E2E_WORK/rec.log" ] && [ "$(wc -l <"$E2E_WORK/rec.log")" -gt 50 ]; }
for _ in $(seq 100); do recorded && break; sleep 0.05; done
recorded || die "the recorder records nothing: $(cat "$E2E_WORK/parec.log")"

round=$(printf 'correct,%.0s' $(seq 10))wrong,wrong,wrong,correct,correct,correct,complete,correct,correct
names=$(for _ in $(seq "$ROUNDS"); do printf '%s,' "$round"; done)
names=${names%,}

QT_QPA_PLATFORM=offscreen HOME=$E2E_WORK/pa-home "$FLOOR" 12 "$GAP" >"$E2E_WORK/floor.txt" 2>"$E2E_WORK/floor.log"
sleep 0.5
QT_QPA_PLATFORM=offscreen HOME=$E2E_WORK/pa-home "$BENCH" "$BUILD_DIR" "$names" "$GAP" ${3:-} \
    >"$E2E_WORK/plays.txt" 2>"$E2E_WORK/bench.log"
sleep 0.5
# game_drop APP_FOLDER OUT [HOME]: the game started fresh from APP_FOLDER, with a new home
# unless one is given; name 0 is dragged onto its country and released 0.3 s after the main
# window's first paint by bench/drag_at.py, started beforehand; the release is noted in OUT
# as the request. The window is found while the first paint is awaited.
game_drop() {
    local app=$1 out=$2 home=${3:-} t0 painted wid ex ey dragger watcher
    [ -n "$home" ] || { home=$(mktemp -d "$E2E_WORK/home.XXXXXX"); e2e_write_setting "$home/config" 1; }
    rm -f "$E2E_WORK/drag.in"; mkfifo "$E2E_WORK/drag.in"
    python3 "$(dirname "$0")/drag_at.py" <"$E2E_WORK/drag.in" >"$out" &
    dragger=$!
    exec 5>"$E2E_WORK/drag.in"
    e2e_launch "$app/mapvale" "$home"
    t0=$E2E_APP_START
    $PROBE firstpaint "$E2E_APP_PID" "$t0" 999 706 >"$E2E_WORK/painted" &
    watcher=$!
    for _ in $(seq 300); do wid=$(e2e_main_window) && break; sleep 0.02; done
    [ -n "$wid" ] || die "no main window: $(tail -3 "$home/program.log")"
    read -r E2E_OX E2E_OY <<<"$(e2e_origin "$wid")"
    wait "$watcher" || die "no first paint"
    painted=$(cat "$E2E_WORK/painted")
    echo "$((E2E_OX + $(pool_x 0))) $((E2E_OY + $(pool_y 0))) $((E2E_OX + $(drop_x 0))) $((E2E_OY + $(drop_y 0)))" \
        "$((t0 + painted + 300))" >&5
    exec 5>&-
    wait "$dragger" || die "the drag failed"
    echo "  first paint $painted ms after the start; released $(($(cut -d' ' -f3 "$out") - t0 - painted)) ms after it"
    sleep 3.5
    read -r ex ey <<<"$(button_xy cmdExit)"
    e2e_click "$ex" "$ey"
    for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
    e2e_alive && kill "$E2E_APP_PID"
    GAME_HOME=$home
}
echo "the game started fresh, the shipped sounds:"
game_drop "$E2E_APPDIR" "$E2E_WORK/game-shipped.txt"
sleep 0.5
cp -aL "$E2E_APPDIR" "$E2E_WORK/replaced"
cp "$E2E_WORK/replaced/sounds/complete.wma" "$E2E_WORK/replaced/sounds/correct.wma"
echo "the game started fresh, sounds/correct.wma replaced by a copy of complete.wma:"
game_drop "$E2E_WORK/replaced" "$E2E_WORK/game-replaced.txt"
sleep 0.5
echo "the same again, in the home of that start, where the decoder's plugin registry is built:"
game_drop "$E2E_WORK/replaced" "$E2E_WORK/game-replaced-again.txt" "$GAME_HOME"
sleep 0.5

grep -v '^play ' "$E2E_WORK/plays.txt" || true
if [ -s "$E2E_WORK/bench.log" ]; then
    echo "the player said ($(wc -l <"$E2E_WORK/bench.log") lines):"; sed 's/^/    /' "$E2E_WORK/bench.log"
fi

python3 - "$E2E_WORK/rec.raw" "$E2E_WORK/rec.log" "$E2E_WORK/floor.txt" "$E2E_WORK/plays.txt" \
    "$E2E_WORK/game-shipped.txt" "$E2E_WORK/game-replaced.txt" "$E2E_WORK/game-replaced-again.txt" <<'PY'
import array, statistics, sys
raw, log, floor_path, plays_path, shipped_path, replaced_path, again_path = sys.argv[1:]
RATE, LOUD = 44100, 300
QUIET = RATE // 100  # 10 ms
samples = array.array("h")
samples.frombytes(open(raw, "rb").read())
chunks = [tuple(map(float, row.split())) for row in open(log)]
# For each chunk: when it arrived, less the time its first sample stands for. The server posts
# what it plays as it plays it, so this is when sample 0 was played, plus a steady delay of
# well under a millisecond. The sound server's clock drifts a little from the wall clock, and
# a stream that asks for more latency makes the server post some chunks early, so the median
# of the chunks around a moment is taken.
origins = [(chunks[i][0], chunks[i][0] - chunks[i - 1][1] * 1000 / RATE) for i in range(1, len(chunks))]

def start_of_recording(wall):
    """The wall time of sample 0, from the chunks that arrived within 1.5 s of wall."""
    return statistics.median(o for t, o in origins if abs(t - wall) < 1500)

def index(wall):
    return int((wall - start_of_recording(wall)) * RATE / 1000)

def onset(a, b):
    """The first audible sample in [a - 3 ms, b) that follows 10 ms of quiet."""
    quiet, earliest = 0, a - 3 * RATE // 1000
    for i in range(max(earliest - QUIET, 0), min(b, len(samples))):
        if abs(samples[i]) > LOUD:
            if quiet >= QUIET and i >= earliest:
                return i
            quiet = 0
        else:
            quiet += 1
    return None

def loud_in(a, b):
    return any(abs(s) > LOUD for s in samples[max(a, 0):min(b, len(samples))])

def end_of(i):
    """The last audible sample of the sound starting at i: before 100 ms of quiet."""
    last = quiet = i
    while quiet - last < RATE // 10 and quiet < len(samples):
        if abs(samples[quiet]) > LOUD:
            last = quiet
        quiet += 1
    return last

def requests(path):
    return [(row.split()[1], int(row.split()[2])) for row in open(path) if row.startswith("play ")]

def measure(title, plays):
    print(f"{title}:")
    delays, heard, length, ends = [], 0, {}, []
    for k, (name, wall) in enumerate(plays):
        a = index(wall)
        b = index(plays[k + 1][1]) if k + 1 < len(plays) else a + 3 * RATE
        ringing = k > 0 and ends[-1] is not None and ends[-1] > a
        if not ringing:
            first = onset(a, b)
            if first is None:
                print(f"  {name:9s} not heard"); ends.append(None); continue
            heard += 1
            delay = (first - a) * 1000 / RATE
            delays.append(delay)
            end = end_of(first)
            length.setdefault(name, end - first)
            ends.append(end)
            print(f"  {name:9s} heard after {delay:5.1f} ms")
            continue
        # Asked for while the sound before still rings: it must start at once and end that one.
        starts = loud_in(a, a + 30 * RATE // 1000)
        own = length.get(name, RATE // 2)
        cut = not loud_in(a + own + 60 * RATE // 1000, min(ends[-1] - RATE // 50, b))
        ok = starts and cut
        heard += ok
        ends.append(a + own if cut else ends[-1])
        print(f"  {name:9s} {'cuts off the sound before it' if ok else 'does NOT cut off the sound before it'}"
              f" (starts at once: {'yes' if starts else 'no'}, the one before silent after it: {'yes' if cut else 'no'})")
    return delays, heard, len(plays)

floor, floor_heard, floor_count = measure("floor: a ready click written to an open stream", requests(floor_path))
player, heard, count = measure("the game's sound player", requests(plays_path))
shipped, _, _ = measure("the game started fresh, a right drop 0.3 s after the first paint, shipped sounds",
                        requests(shipped_path))
replaced, _, _ = measure("the same with sounds/correct.wma replaced (decoded first)", requests(replaced_path))
again, _, _ = measure("replaced again, the decoder's plugin registry built", requests(again_path))

def summary(name, d, h, n):
    if not d:
        print(f"  {name:8s} nothing heard of {n}"); return None
    print(f"  {name:8s} median {statistics.median(d):5.1f} ms, worst {max(d):5.1f} ms, first {d[0]:5.1f} ms, heard {h} of {n}")
    return statistics.median(d)

print("delay from request to the first audible sample:")
f = summary("floor", floor, floor_heard, floor_count)
p = summary("player", player, heard, count)
for name, d in (("game, shipped sounds", shipped), ("game, correct.wma replaced", replaced),
                ("game, replaced, registry built", again)):
    print(f"  {name}: {'%.1f ms' % d[0] if d else 'not heard'} from the release of the first drop"
          f" (made 0.3 s after the first paint)")
if f is not None and p is not None:
    # Below a millisecond the recording cannot tell the two apart.
    print(f"  player / floor: {max(p, 1.0) / max(f, 1.0):.2f} (medians, each taken as at least 1 ms);"
          f" the player adds {p - f:+.1f} ms")
PY
