#!/usr/bin/env bash
# Installs the Debian packages Mapvale needs on Debian 12 or 13, and nothing when they are all
# there already:
#   install-deps.sh          what building and playing the game need (scripts/play.sh)
#   install-deps.sh test     that, and what the tests, the static analysis and the package
#                            checks need (scripts/test.sh), PipeWire among them
#   install-deps.sh art      that, and what the asset generators need (tools/)
#   install-deps.sh debian13 what scripts/check-debian13.sh needs to make a Debian 13 system
#   install-deps.sh depends  installs nothing: prints the packages the Debian package depends
#                            on besides its libraries (packaging/CMakeLists.txt)
# As root it runs apt-get itself; otherwise through sudo, and says so; where there is no sudo
# it prints the one apt-get line to run as root and fails.
set -euo pipefail

# Building, and playing: the fonts the game draws with (Liberation Sans, and Liberation Sans
# Narrow, which fonts-liberation holds up to Debian 12 and fonts-liberation-sans-narrow from
# Debian 13 on) and xdg-open, which opens the publisher's home page.
play_packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libxcb1-dev libpulse-dev pkgconf
               fonts-liberation xdg-utils)
. /etc/os-release
if [ "${ID:-}" = debian ] && [ -n "${VERSION_ID:-}" ] && ((${VERSION_ID%%.*} <= 12)); then
    narrow_fonts=fonts-liberation
else
    narrow_fonts=fonts-liberation-sans-narrow
fi
play_packages+=("$narrow_fonts")
# The Debian package names the narrow faces in a form both releases resolve.
depends_fonts="fonts-liberation, fonts-liberation-sans-narrow | fonts-liberation (<< 1:2)"

# The media back end the system's Qt Multimedia uses, which decodes the game's WMA sounds:
# Qt 6.4 (Debian 12) uses GStreamer while its plugin is there, Qt 6.5 and later FFmpeg.
media_backend() {
    local plugins version
    plugins=$(dpkg-query -L libqt6multimedia6 2>/dev/null | grep /plugins/multimedia/ || true)
    version=$(dpkg-query -W -f='${Version}' libqt6multimedia6 2>/dev/null || true)
    if grep -q libffmpegmediaplugin <<<"$plugins" \
        && { ! grep -q libgstreamermediaplugin <<<"$plugins" || dpkg --compare-versions "$version" ge 6.5~; }; then
        echo ffmpeg
    else
        echo gstreamer
    fi
}
# What each back end needs to read WMA. Qt's GStreamer back end cannot even start without
# plugins-base; -good, -ugly and libav hold the ASF demuxer and the WMA decoder. Qt's FFmpeg
# back end links FFmpeg's own libraries, whose decoders read WMA: it needs nothing more.
media_packages() {
    case "$(media_backend)" in
        gstreamer) echo gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
                        gstreamer1.0-plugins-ugly gstreamer1.0-libav ;;
        ffmpeg) ;;
    esac
}

# End-to-end tests and benches (the start-up bench reads window geometries with xwininfo): a
# virtual display with a window manager, a sound server with a null sink, the tools that
# drive and watch the game; the package checks; static analysis (scripts/lint.sh reads the
# build's compile commands with python3).
test_packages=(
    xvfb xauth xdotool x11-utils x11-apps xclip openbox wmctrl imagemagick
    pulseaudio pulseaudio-utils sox python3
    dpkg-dev lintian appstream desktop-file-utils man-db
    clang-tidy
    # the desktops beyond X11: a Wayland compositor with Qt's Wayland plugin, and the
    # accessibility bus with the Python client a screen reader is built on
    weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi
)

# The end-to-end sound checks run under PipeWire with its PulseAudio service as well as under
# PulseAudio (tests/e2e/lib.sh, E2E_SOUND), so both servers must stay installed. On Debian 12
# apt installs them side by side (none of these conflicts with pulseaudio); where apt would
# remove something to install them, they are unpacked into a folder of their own instead,
# PIPEWIRE_PRIVATE_ROOT, which tests/e2e/lib.sh runs them from.
pipewire_packages=(pipewire pipewire-bin pipewire-pulse wireplumber)
PIPEWIRE_PRIVATE_ROOT=${PIPEWIRE_PRIVATE_ROOT:-/var/cache/mapvale/pipewire}

# The asset generators (tools/generate-assets.sh): drawing, synthesising and encoding the
# sounds, and measuring them as the game's media stack decodes them (tools/art), drawing the
# SVG icon to compare it with its PNG; fitting and drawing the map with the system's
# /usr/bin/python3 (tools/map).
art_packages=(python3 python3-pil python3-numpy sox libsox-fmt-base ffmpeg
              gstreamer1.0-tools gstreamer1.0-plugins-base-apps fontconfig
              python3-scipy python3-shapely librsvg2-bin)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local as_root=()
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
    elif command -v sudo >/dev/null; then
        echo "Installing with sudo (it may ask for your password): ${missing[*]}"
        as_root=(sudo)
    else
        echo "Mapvale needs Debian packages that are missing, and there is no sudo to install them." >&2
        echo "Run this as root, then start again:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    if ! { [ -n "${updated:-}" ] || ${as_root[@]+"${as_root[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get update -qq; } \
        || ! ${as_root[@]+"${as_root[@]}"} env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "Installing failed. As root, run:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    updated=yes
}

# Installs PipeWire beside PulseAudio when apt can, and otherwise downloads the packages it
# would install and unpacks them into $PIPEWIRE_PRIVATE_ROOT/root (MAPVALE_PIPEWIRE_UNPACK=1
# does so in any case: PipeWire's own packages are then unpacked even where installed).
install_pipewire() {
    local p missing=() as_root=()
    for p in "${pipewire_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ -z "${MAPVALE_PIPEWIRE_UNPACK:-}" ]; then
        ((${#missing[@]})) || return 0
        [ -x "$PIPEWIRE_PRIVATE_ROOT/root/usr/bin/pipewire-pulse" ] && return 0
    fi
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    local plan
    if ! plan=$(apt-get install -s --no-install-recommends "${pipewire_packages[@]}" 2>&1); then
        ${as_root[@]+"${as_root[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        plan=$(apt-get install -s --no-install-recommends "${pipewire_packages[@]}" 2>&1) \
            || { echo "$plan" >&2; echo "apt cannot install ${pipewire_packages[*]}" >&2; exit 1; }
    fi
    if [ -z "${MAPVALE_PIPEWIRE_UNPACK:-}" ] && ! grep -q '^Remv ' <<<"$plan"; then
        install_missing "${pipewire_packages[@]}"
        return 0
    fi
    # The packages to unpack: those apt would install, and PipeWire's own even where installed.
    local debs=() name
    while read -r name; do debs+=("$name"); done < <(
        { awk '/^Inst /{print $2}' <<<"$plan"
          apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
              --no-replaces --no-enhances "${pipewire_packages[@]}" 2>/dev/null \
              | grep -E '^(lib)?(pipewire|spa|wireplumber)[^ ]*$' ; } | sed 's/:.*//' | sort -u)
    echo "apt would remove packages to install PipeWire ($(awk '/^Remv /{print $2}' <<<"$plan" | tr '\n' ' '))," \
         "so it is unpacked into $PIPEWIRE_PRIVATE_ROOT: ${debs[*]}"
    ${as_root[@]+"${as_root[@]}"} rm -rf "$PIPEWIRE_PRIVATE_ROOT"
    ${as_root[@]+"${as_root[@]}"} mkdir -p "$PIPEWIRE_PRIVATE_ROOT/debs" "$PIPEWIRE_PRIVATE_ROOT/root"
    ${as_root[@]+"${as_root[@]}"} chmod 777 "$PIPEWIRE_PRIVATE_ROOT/debs"
    (cd "$PIPEWIRE_PRIVATE_ROOT/debs" && apt-get download -q "${debs[@]}") \
        || { echo "apt-get download failed" >&2; exit 1; }
    local deb
    for deb in "$PIPEWIRE_PRIVATE_ROOT"/debs/*.deb; do
        ${as_root[@]+"${as_root[@]}"} dpkg-deb -x "$deb" "$PIPEWIRE_PRIVATE_ROOT/root"
    done
    [ -x "$PIPEWIRE_PRIVATE_ROOT/root/usr/bin/pipewire-pulse" ] \
        || { echo "no pipewire-pulse in $PIPEWIRE_PRIVATE_ROOT/root" >&2; exit 1; }
}

# The media packages follow Qt Multimedia, so they are looked at once it is installed.
case "${1:-play}" in
    play) install_missing "${play_packages[@]}" ;;
    test) install_missing "${play_packages[@]}" "${test_packages[@]}"; install_pipewire ;;
    art) install_missing "${play_packages[@]}" "${art_packages[@]}" ;;
    debian13) install_missing debootstrap; exit 0 ;;
    depends)
        for p in $(media_packages); do printf '%s, ' "$p"; done
        echo "$depends_fonts"
        exit 0 ;;
    *) echo "usage: install-deps.sh [play|test|art|debian13|depends]" >&2; exit 2 ;;
esac
# shellcheck disable=SC2046
install_missing $(media_packages)
