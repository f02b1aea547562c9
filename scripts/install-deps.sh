#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Mapvale needs, and
# nothing when they are all there already. Run as root on Debian 12.
# "install-deps.sh art" also installs what the asset generators need.
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev
    # playing: the fonts the game draws with, and the media stack that plays its WMA sounds
    # (without plugins-base the media player cannot even be created)
    fonts-liberation
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
    # end-to-end tests and benches (the start-up bench reads window geometries with xwininfo): a virtual display with a window manager, a sound server
    # with a null sink, the tools that drive and watch the game, and the package checks
    xvfb xauth xdotool x11-utils x11-apps xclip openbox wmctrl imagemagick
    pulseaudio pulseaudio-utils sox python3 gstreamer1.0-tools desktop-file-utils
    # static analysis (scripts/lint.sh reads the build's compile commands with python3)
    clang-tidy
)

# The asset generators (tools/generate-assets.sh): drawing, synthesising and encoding the
# sounds, and measuring them as the game's media stack decodes them (tools/art); fitting
# and drawing the map with the system's /usr/bin/python3 (tools/map).
art_packages=(python3 python3-pil python3-numpy sox libsox-fmt-base ffmpeg
              gstreamer1.0-tools gstreamer1.0-plugins-base-apps fontconfig
              python3-scipy python3-shapely librsvg2-bin)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

install_missing "${packages[@]}"
if [ "${1:-}" = art ]; then
    install_missing "${art_packages[@]}"
fi
