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
