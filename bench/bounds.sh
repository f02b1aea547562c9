#!/usr/bin/env bash
# Measures what hostile files cost: item lists of hundreds of megabytes, a single enormous
# line, many lines, binary garbage; splash pictures whose header announces a gigantic size;
# sounds that are no sound. Prints, per file, the program's own account and the wall time and peak memory that
# /usr/bin/time reports. Needs a build (bash scripts/build.sh) and about 600 MB in $TMPDIR.
#
#   bash bench/bounds.sh
set -eu  # no pipefail: the generators below end their producers with head
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target bench_itemlist_load bench_picture_load mapvale-sound-decoder >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # label, command...
    local label=$1
    shift
    local out
    out=$(/usr/bin/time -v "$@" 2>"$work/time.txt")
    local wall rss
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    printf '%-34s %-10s %7d KiB   %s\n' "$label" "$wall" "$rss" "$out"
}

names() { cat assets/items.txt; }
mib=$((1024 * 1024))

echo "Item lists                         wall       peak RSS    program's account"
measure "shipped list (492 bytes)" "$build/bench/bench_itemlist_load" assets/items.txt

yes "$(head -c 7 assets/items.txt)" | tr '\n' '\r' | head -c $((500 * mib)) > "$work/f"
measure "500 MB of short lines" "$build/bench/bench_itemlist_load" "$work/f"

head -c $((500 * mib)) /dev/zero | tr '\0' 'A' > "$work/f"
measure "500 MB, one line, no CR" "$build/bench/bench_itemlist_load" "$work/f"

yes $'\r' | tr -d '\n' | head -c $((500 * mib)) > "$work/f"
measure "500 MB of empty lines (CR)" "$build/bench/bench_itemlist_load" "$work/f"

{ head -c $((10 * mib)) /dev/zero | tr '\0' 'B'; printf '\r\n'; names; } > "$work/f"
measure "10 MB line, then the 48 names" "$build/bench/bench_itemlist_load" "$work/f"

for _ in $(seq 209); do names; done | head -n 10000 > "$work/f"
measure "10,000 lines (names repeated)" "$build/bench/bench_itemlist_load" "$work/f"

measure "endless file (/dev/zero)" "$build/bench/bench_itemlist_load" /dev/zero

head -c $((100 * mib)) /dev/urandom > "$work/f"
measure "100 MB of random bytes" "$build/bench/bench_itemlist_load" "$work/f"
rm -f "$work/f"

echo
echo "Splash pictures                    wall       peak RSS    reader: time, result"
python3 - "$work" <<'PY'
import struct, sys, zlib

def png(path, width, height):
    """A one-bit grey PNG, all black: a few hundred kilobytes that decode to width*height."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    z = zlib.compressobj(9)
    row = b"\0" * (1 + (width + 7) // 8)
    body = b"".join(z.compress(row) for _ in range(height)) + z.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", body))
        f.write(chunk(b"IEND", b""))

png(sys.argv[1] + "/bomb-40000.png", 40000, 40000)
png(sys.argv[1] + "/big-7000x5000.png", 7000, 5000)
png(sys.argv[1] + "/ok-6000x4000.png", 6000, 4000)
PY
for f in bomb-40000 big-7000x5000 ok-6000x4000; do
    echo "$f.png ($(du -k "$work/$f.png" | cut -f1) KiB on disk)"
    for mode in bounded qt unlimited; do
        measure "  $mode" "$build/bench/bench_picture_load" "$mode" "$work/$f.png"
    done
done

echo
echo "Splash folder                      wall       peak RSS    finding the picture"
mkdir -p "$work/app/Splash"
(cd "$work/app/Splash" && seq -f 'p%06.0f.png' 100000 | xargs touch)
measure "100,000 files in Splash" "$build/bench/bench_picture_load" folder "$work/app"

echo
echo "Sound decoder                      wall       peak RSS    bytes written, status"
decode() { "$build/mapvale-sound-decoder" <"$1" | wc -c | tr -d '\n'; echo ", status ${PIPESTATUS[0]}"; }
export -f decode
export build
for f in assets/sounds/*.wma; do
    measure "$(basename "$f")" bash -c 'decode "$0"' "$f"
done
head -c 3000 /dev/urandom > "$work/f"
measure "3,000 random bytes" bash -c 'decode "$0"' "$work/f"
yes "not a sound" | head -c 3000 > "$work/f"
measure "3,000 bytes of text" bash -c 'decode "$0"' "$work/f"
: > "$work/f"
measure "no bytes" bash -c 'decode "$0"' "$work/f"
