#!/usr/bin/env bash
# Regenerates every shipped picture, icon, cursor, sound and font of Mapvale under assets/
# (all but the map picture and the item list, which have generators of their own) and
# prints what it made. Run as root on Debian 12; installs the tools it needs first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets="$root/assets"

# the game's own packages (fonts, media stack) and the generator's tools
bash "$root/scripts/install-deps.sh" art
# Debian's python, not whatever python3 comes first on the PATH, so that python3-pil is found
python=/usr/bin/python3
liberation=/usr/share/fonts/truetype/liberation

# fonts: the Liberation faces that stand in for Arial and Arial Narrow, with their licence
mkdir -p "$assets/fonts"
for face in LiberationSans-Regular LiberationSans-Bold LiberationSansNarrow-Regular \
            LiberationSansNarrow-Bold; do
    cp "$liberation/$face.ttf" "$assets/fonts/"
done
cp /usr/share/doc/fonts-liberation/copyright "$assets/fonts/LICENSE-Liberation.txt"

nice "$python" "$here/pictures.py" "$assets" "$liberation"
bash "$here/sounds.sh" "$assets"

echo "fonts:"
for f in "$assets"/fonts/*.ttf; do
    printf '  %-38s %7d bytes  %s\n' "fonts/$(basename "$f")" "$(stat -c %s "$f")" \
        "$(fc-scan --format '%{family[0]} %{style[0]}' "$f" 2>/dev/null || true)"
done
"$python" "$here/measure-sounds.py" "$assets/sounds"
echo "sounds (as GStreamer sees them):"
for f in "$assets"/sounds/*.wma; do
    printf '  %-14s %s\n' "$(basename "$f")" "$(gst-discoverer-1.0 "$f" |
        awk -F': ' '/Duration:|container #0:|audio #1:|Channels:|Sample rate:|Bitrate:/ {
            sub(/^ +/, "", $1); printf "%s %s; ", $1, $2 }')"
done
