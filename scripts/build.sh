#!/usr/bin/env bash
# Configures and builds Mapvale into build/ (or the folder given as BUILD_DIR).
#   build.sh                    everything: the game, the tests, the fuzz replays, the benches
#   build.sh --quiet TARGET...  only those targets, showing one line of progress instead of
#                               the compiler's lines, which go to BUILD_DIR/build.log (shown
#                               when the build fails)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
quiet=no
if [ "${1:-}" = --quiet ]; then
    quiet=yes
    shift
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done

if [ "$quiet" = no ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    exec cmake --build "$build" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
fi

mkdir -p "$build"
log=$build/build.log
: >"$log"
started=$(date +%s)
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Configuring the build in $build/"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >>"$log" 2>&1 \
        || { tail -30 "$log" >&2; echo "Configuring failed: see $log" >&2; exit 1; }
fi
# Ninja's "[done/total]" lines become one line of progress, rewritten in place on a terminal
# and printed at each quarter otherwise; an up-to-date build prints nothing.
[ -t 1 ] && terminal=1 || terminal=0
if ! NINJA_STATUS='[%f/%t] ' cmake --build "$build" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"} 2>&1 \
    | tee -a "$log" | awk -v terminal="$terminal" '
        match($0, /^\[[0-9]+\/[0-9]+\] /) {
            split(substr($0, 2, RLENGTH - 3), step, "/")
            if (step[1] < 1 || step[2] < 2) next
            quarter = int(4 * step[1] / step[2])
            if (terminal) printf "\rBuilding: step %d of %d ", step[1], step[2]
            else if (quarter > shown) { printf "Building: step %d of %d\n", step[1], step[2]; shown = quarter }
            fflush(); built = 1
        }
        END { if (terminal && built) printf "\n" }'; then
    tail -40 "$log" >&2
    echo "The build failed: the whole output is in $log" >&2
    exit 1
fi
seconds=$(($(date +%s) - started))
((seconds < 2)) || echo "Built in $((seconds / 60)) min $((seconds % 60)) s"
