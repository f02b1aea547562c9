#!/usr/bin/env bash
# Regenerates the map of Africa: assets/map.png, tests/data/country-mask.png and
# docs/map-overlay.png, and prints how well the countries fit the drop rectangles.
# Installs the Debian packages it needs (as root, through scripts/install-deps.sh). Takes a few minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-deps.sh art

# the Debian packages serve the system interpreter, not whatever python3 is first on PATH
exec nice /usr/bin/python3 tools/map/mapgen.py "$@"
