#!/usr/bin/env bash
# Regenerates every asset shipped beside the executable, installing what the generators
# need. The results are committed, so building never needs this.
set -euo pipefail
cd "$(dirname "$0")"
python3 make-items.py
bash map/make-map.sh
bash art/make-art.sh
