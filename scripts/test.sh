#!/usr/bin/env bash
# Installs what is missing, builds Mapvale and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, in build-asan/). MAPVALE_SANITIZE=0 skips it. From a fresh clone on 2 cores
# the whole of this script, clang-tidy and the sanitizer run included, took 14 minutes.
if [ "${MAPVALE_SANITIZE:-1}" = 1 ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan
    ctest --preset asan
fi

# The same checkout built, tested and packaged on a minimal Debian 13 system
# (scripts/check-debian13.sh). MAPVALE_DEBIAN13=1 runs it, 0 skips it; by default it runs in CI
# (CI=true) only. On 2 shared cores its first run, which makes the system and installs its
# packages, took 26 to 35 minutes; a later one, with the system kept, about a minute.
if [ "${MAPVALE_DEBIAN13:-$([ "${CI:-}" = true ] && echo 1 || echo 0)}" = 1 ]; then
    bash scripts/check-debian13.sh
fi
