#!/usr/bin/env bash
# Builds Mapvale and starts it, as any user: installs what building and playing need when
# something is missing (through sudo when not root), builds only the game, quietly, and
# starts it. Once built, a run starts the game at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
bash scripts/build.sh --quiet mapvale
exec "${BUILD_DIR:-build}/mapvale" "$@"
