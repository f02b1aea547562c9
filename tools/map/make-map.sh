#!/usr/bin/env bash
# Regenerates the map of Africa: assets/map.png, tests/data/country-mask.png and
# docs/map-overlay.png, and prints how well the countries fit the drop rectangles.
# Installs the Debian packages it needs (as root). Takes a few minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(python3-numpy python3-scipy python3-pil python3-shapely)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# the Debian packages serve the system interpreter, not whatever python3 is first on PATH
exec nice /usr/bin/python3 tools/map/mapgen.py "$@"
