#!/usr/bin/env bash
# The Debian package: CPack builds it from the build tree. lintian (pedantic, with its info
# and experimental tags), appstreamcli and desktop-file-validate must find nothing but what
# packaging/lintian-overrides excuses; the control fields, the layout, the icons and the
# versions must be as a distribution expects; unpacked into an empty root and started from
# /, its program answers --version and plays.
source "$(dirname "$0")/lib.sh"
e2e_setup

say "building the package"
(cd "$E2E_WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$E2E_WORK/pkg" >"$E2E_WORK/cpack.log" 2>&1) \
    || die "cpack failed: $(tail -5 "$E2E_WORK/cpack.log")"
deb=$(ls "$E2E_WORK"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || die "cpack made no .deb"
pass "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
if grep -q '^MAPVALE_SUPPORT_ADDRESS:STRING=support@mapvale.example$' "$BUILD_DIR/CMakeCache.txt"; then
    check "cpack warns that the support address is the placeholder" 1 \
        "$(grep -c 'MAPVALE_SUPPORT_ADDRESS is the placeholder' "$E2E_WORK/cpack.log")"
fi

say "lintian --pedantic"
lintian --pedantic --display-info --display-experimental --show-overrides "$deb" >"$E2E_WORK/lintian.txt" 2>&1 || true
sed 's/^/    /' "$E2E_WORK/lintian.txt"
# Every tag but an override (O:) and its note (N:) counts, whatever its level.
tags=$(grep -E '^[EWIPX]: ' "$E2E_WORK/lintian.txt" || true)
check "lintian finds nothing that is not overridden" "" "$tags"
grep -q '^O: ' "$E2E_WORK/lintian.txt" && pass "lintian read the overrides" || fail "lintian used no override"

field() { dpkg-deb -f "$deb" "$1"; }
check "Section" education "$(field Section)"
depends=$(field Depends)
say "Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libc6 libstdc++6; do
    # from dpkg-shlibdeps, so with the least version the program needs
    grep -qE "(^|, )${p//+/\\+} \(>= [0-9.]+\)" <<<"$depends" && pass "depends on $p, versioned" \
        || fail "no versioned dependency on $p"
done
# The media packages of this system's Qt Multimedia back end, and the Liberation faces.
for p in $(bash "$E2E_SOURCE/scripts/install-deps.sh" depends | sed 's/([^)]*)//g; s/[,|]/ /g'); do
    grep -qE "(^|, |\| )$p( |,|$)" <<<"$depends" && pass "depends on $p" || fail "no dependency on $p"
done
check "Recommends" "xdg-utils, qt6-wayland" "$(field Recommends)"
# Each dependency, or one of its alternatives, is a package of this release.
while read -r group; do
    found=no
    for p in $(sed 's/([^)]*)//g; s/|/ /g' <<<"$group"); do
        apt-cache show "$p" >/dev/null 2>&1 && found=yes
    done
    [ "$found" = yes ] || fail "no package of this release answers the dependency $group"
done < <(tr ',' '\n' <<<"$depends, $(field Recommends)")

root=$E2E_WORK/root
dpkg -x "$deb" "$root"
app=$root/usr/libexec/mapvale
check "bin/mapvale leads to the program" "$app/mapvale" "$(readlink -f "$root/usr/bin/mapvale")"
# The program's folder holds the program and links to each of its files in share/mapvale.
for f in items.txt home.html HAND-M.CUR map.png panel.png pushpin.png x/o.cjs Splash/splash.png \
         sounds/correct.wma sounds/complete.wma sounds/wrong.wma; do
    target=$(readlink -f "$app/$f")
    if [ -f "$target" ] && [[ $target == "$root/usr/share/mapvale/"* ]]; then
        pass "the program finds $f (in share/mapvale)"
    else
        fail "the program does not find $f in share/mapvale (${target:-nothing})"
    fi
done
check "nothing but the program and its sound decoder are files under libexec" \
    "$app/mapvale $app/mapvale-sound-decoder" "$(find "$root/usr/libexec" -type f | sort | xargs)"
check "no font files: the system's Liberation fonts provide them" "" "$(find "$root" -iname '*.ttf')"

say "desktop metadata"
id=org.brackwin.mapvale
desktop=$root/usr/share/applications/$id.desktop
meta=$root/usr/share/metainfo/$id.metainfo.xml
if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate: clean"
else
    fail "desktop-file-validate: $out"
fi
# --no-net: the home page is the publisher's to put online; a test does not reach it.
if out=$(appstreamcli validate-tree --pedantic --no-net "$root" 2>&1); then
    pass "appstreamcli validate-tree --pedantic: $(tail -1 <<<"$out")"
else
    fail "appstreamcli: $out"
fi
check "appstreamcli reports nothing, not even a hint" "" "$(grep -E '^ *[EWIP]: ' <<<"$out" || true)"
read -r meta_id launchable release < <(python3 - "$meta" <<'EOF'
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
print(c.findtext("id"), c.find("launchable").text, c.find("releases/release").get("version"))
EOF
)
check "the AppStream id, its launchable and the desktop entry are one id" \
    "$id $id.desktop $id.desktop" "$meta_id $launchable $(basename "$desktop")"
check "the desktop entry's icon is the id" "$id" "$(sed -n 's/^Icon=//p' "$desktop")"
for s in 16 22 24 32 48 64 128 256; do
    got=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" \
        "$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png" 2>/dev/null || echo missing)
    check "the ${s}x${s} icon is ${s} pixels square" "${s}x${s}" "$got"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$id.svg
check "the scalable icon is an SVG" "{http://www.w3.org/2000/svg}svg 0 0 256 256" \
    "$(python3 -c "import sys, xml.etree.ElementTree as ET; r = ET.parse(sys.argv[1]).getroot(); print(r.tag, r.get('viewBox'))" "$svg" 2>&1)"

say "the home page and the manual page"
man=$root/usr/share/man/man6/mapvale.6.gz
if grep -q '^MAPVALE_HOME_PAGE:STRING=$' "$BUILD_DIR/CMakeCache.txt"; then
    check "no Homepage field without a web home page" "" "$(field Homepage)"
    check "no home page in the AppStream metadata" 0 "$(grep -c '<url' "$meta")"
    check "the manual page names the shipped home page" 1 "$(zcat "$man" | grep -c '^\.I /usr/share/mapvale/home.html$')"
    check "--help names the shipped page, opened from the program's files" \
        "Home page: file://$root/usr/share/mapvale/home.html" \
        "$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/mapvale" --help | grep '^Home page: ')"
    check "no .example web address in the manual page, metadata, desktop entry or program" "" \
        "$(grep -l -a -E 'https?://[^ \"<]*\.example' <(zcat "$man") "$meta" "$desktop" "$app/mapvale" || true)"
fi
check "the manual page names the program's folder as installed" 1 \
    "$(zcat "$man" | grep -c '^\.I /usr/libexec/mapvale/$')"
check "the desktop entry asks for startup notification" true "$(sed -n 's/^StartupNotify=//p' "$desktop")"

say "versions"
version=$(field Version)
check "the changelog's latest entry is this version" "mapvale ($version)" \
    "$(zcat "$root/usr/share/doc/mapvale/changelog.gz" | head -1 | cut -d' ' -f1,2)"
check "the AppStream metadata's latest release is this version" "$version" "$release"
check "the program says this version, started from /" "Mapvale $version" \
    "$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/mapvale" --version 2>&1)"

say "starting the unpacked package's program from /"
home=$E2E_WORK/home
e2e_write_setting "$home/config" 1
E2E_APP_HOME=$home
cd /
e2e_launch "$root/usr/bin/mapvale" "$home"
e2e_wait_main 20
pass "the package's program started: its window is shown"
# Docks group a window with its desktop entry by the window's class on X11.
check "the window's class is the desktop entry's StartupWMClass" \
    "$(sed -n 's/^StartupWMClass=//p' "$desktop")" \
    "$(xprop -id "$E2E_MAIN_WID" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')"
e2e_shot "$E2E_WORK/fresh.xwd"
check "the packaged game shows all 48 names and an empty map" \
    "pool=$(printf '1%.0s' $(seq 48)) slots=$(printf '0%.0s' $(seq 48)) lines=$(printf '0%.0s' $(seq 15))" \
    "$(e2e_board)"
e2e_drag "$(pool_x 0)" "$(pool_y 0)" "$(drop_x 0)" "$(drop_y 0)"
sleep 0.5
b=$(e2e_board)
check "the packaged game places Algeria" "0 1" "$(p=${b#pool=}; s=${b#*slots=}; echo "${p:0:1} ${s:0:1}")"
read -r ex ey <<<"$(button_xy cmdExit)"
e2e_click "$ex" "$ey"
for _ in $(seq 30); do e2e_alive || break; sleep 0.1; done
e2e_alive && fail "still running after Exit" || pass "Exit ended it"

e2e_finish
