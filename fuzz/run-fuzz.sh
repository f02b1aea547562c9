#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and fuzzes one of them, gently: one process, lowered priority.
#
#   bash fuzz/run-fuzz.sh itemlist [seconds]   # default 600 s
#
# New inputs are collected in build-fuzz/work/<target>; at the end those that add coverage
# are merged into the committed corpus fuzz/corpus/<target>, which the tests replay.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: run-fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
build=${FUZZ_BUILD_DIR:-build-fuzz}

# The fuzzing tools only; the test command needs none of them.
packages=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMAPVALE_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi
nice cmake --build "$build" --parallel 2 --target "fuzz_$target"

work="$build/work/$target"
mkdir -p "$work"
corpus="fuzz/corpus/$target"
log="$build/work/$target.log"
# Detection of leaks stays on (the default under AddressSanitizer).
nice "$build/fuzz/fuzz_$target" "$work" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 2>&1 | tee "$log" | grep -E 'DONE|ERROR|SUMMARY|stat::|INITED' || true
if grep -qE 'ERROR|SUMMARY|Timeout|crash-|leak-' "$log"; then
    echo "fuzz_$target found a fault: see $log and the crash-*/leak-*/timeout-* files"
    exit 1
fi
# Keep the committed corpus small: the hand-made seeds plus the fewest inputs that reach the
# same coverage as everything found so far (libFuzzer names them by the SHA-1 of their bytes).
all="$build/work/$target-all"
min="$build/work/$target-min"
rm -rf "$all" "$min"
mkdir -p "$all" "$min"
cp "$corpus"/* "$work"/* "$all"/ 2>/dev/null || true
"$build/fuzz/fuzz_$target" -merge=1 "$min" "$all" 2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || true
find "$corpus" -type f ! -name 'seed-*' -delete
for f in "$min"/*; do
    sum=$(sha1sum < "$f" | cut -d' ' -f1)
    sha1sum "$corpus"/seed-* | grep -q "^$sum " || cp "$f" "$corpus/$sum"
done
echo "fuzz/corpus/$target: $(ls "$corpus" | wc -l) inputs, $(du -sh "$corpus" | cut -f1)"
