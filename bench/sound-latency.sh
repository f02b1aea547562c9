#!/usr/bin/env bash
# Measures how soon a sound is heard after the game asks for it, and whether it is heard at
# all: the program's sound player (bench_soundlatency) plays the shipped sounds into a private
# sound server's null sink, as a game does (a run of right drops, some wrong ones, the
# complete sound, then more), while the sink's monitor is recorded. For each sound it prints
# the delay from the request to the first audible sample, then the median and worst delay and
# the number of sounds never heard. The sound files themselves start with about 0.1 s of
# silence (padding that keeps the WMA codec's shift out of the fade-in), which the delays
# include. Also prints what making the player costs (time, peak memory). With "lazy" the player
# is made only when the first sound is asked for.
# Usage: BUILD_DIR=build bash bench/sound-latency.sh [GAP_MS] [ROUNDS] [lazy]
set -euo pipefail
export BUILD_DIR=${BUILD_DIR:-build}
GAP=${1:-1200}
ROUNDS=${2:-2}
source "$(dirname "$0")/../tests/e2e/lib.sh"
BENCH=$BUILD_DIR/bench/bench_soundlatency
[ -x "$BENCH" ] || die "build it first: cmake --build $BUILD_DIR --target bench_soundlatency"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/mapvale-sound.XXXXXX")
trap e2e_cleanup EXIT
e2e_start_sound

round=$(printf 'correct,%.0s' $(seq 10))wrong,wrong,wrong,correct,correct,correct,complete,correct,correct
names=$(for _ in $(seq "$ROUNDS"); do printf '%s,' "$round"; done)
names=${names%,}

e2e_record_start
QT_QPA_PLATFORM=offscreen HOME=$E2E_WORK/pa-home "$BENCH" "$BUILD_DIR" "$names" "$GAP" ${3:-} \
    >"$E2E_WORK/plays.txt" 2>"$E2E_WORK/bench.log"
e2e_record_stop
grep '^prepare' "$E2E_WORK/plays.txt" || true

python3 - "$E2E_WORK/rec.wav" "$E2E_REC_T0" "$E2E_WORK/plays.txt" <<'PY'
import array, statistics, sys, wave
rec, t0, plays_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with wave.open(rec) as w:
    rate = w.getframerate()
    samples = array.array("h")
    samples.frombytes(w.readframes(w.getnframes()))
plays = [(row.split()[1], int(row.split()[2])) for row in open(plays_path) if row.startswith("play ")]
ends = [wall for _, wall in plays[1:]] + [plays[-1][1] + 3000]
delays, silent = [], 0
for (name, wall), end in zip(plays, ends):
    a = max(0, (wall - t0) * rate // 1000)
    b = min(len(samples), (end - t0) * rate // 1000)
    # The first audible sample of this stretch, unless the sound before still rings into it.
    first = next((i for i in range(a, b) if abs(samples[i]) > 300), None)
    if first is not None and first - a < rate // 100:
        quiet = next((i for i in range(first, b) if all(abs(s) <= 300 for s in samples[i:i + rate // 50])), None)
        first = next((i for i in range(quiet, b) if abs(samples[i]) > 300), None) if quiet else None
    if first is None:
        silent += 1
        print(f"{name:9s} not heard")
        continue
    delay = (first - a) * 1000 // rate
    delays.append(delay)
    print(f"{name:9s} heard after {delay} ms")
print(f"sounds: {len(plays)}, heard: {len(delays)}, not heard: {silent}")
if delays:
    print(f"delay from request to sound: first {delays[0]} ms, median {statistics.median(delays):.0f} ms, "
          f"worst {max(delays)} ms")
PY
