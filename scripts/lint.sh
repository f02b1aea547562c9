#!/usr/bin/env bash
# Static analysis: runs clang-tidy with the project's .clang-tidy on every source file of the
# project that the build compiles (generated moc files left out), two at a time. Any finding
# fails the run.
#
#   bash scripts/lint.sh [BUILD_DIR]   # a build configured with compile_commands.json
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build}}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
    echo "clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json is missing: configure the build first" >&2
    exit 1
fi
root=$(pwd)
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep) and "_autogen" not in path and path not in seen:
        rel = os.path.relpath(path, root)
        if not rel.startswith("build"):
            seen.add(path)
            print(path)
PY
)
echo "clang-tidy: ${#files[@]} files"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The compile flags come from a GCC build; options clang does not know are ignored.
printf '%s\n' "${files[@]}" \
    | xargs -P 2 -n 1 "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
        --extra-arg=-Wno-ignored-optimization-argument > "$log" 2>&1 || status=$?
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' "$log" || true
if [ "${status:-0}" -ne 0 ]; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: clean"
