#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Mapvale needs, and
# nothing when they are all there already. Run as root on Debian 12.
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev
    # playing: the fonts the game draws with, and the media stack that plays its WMA sounds
    # (without plugins-base the media player cannot even be created)
    fonts-liberation
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
    # regenerating the map picture (tools/map/make-map.sh), for the system's /usr/bin/python3
    python3-numpy python3-scipy python3-pil python3-shapely
)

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
