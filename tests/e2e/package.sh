#!/usr/bin/env bash
# The Debian package: CPack builds it from the build tree; it must depend on Qt, the
# GStreamer plugins that play the sounds and the fonts, carry the launcher, the program with
# its files, a valid desktop entry, the icons in the hicolor theme and AppStream metadata;
# unpacked into an empty folder, its launcher must start the game.
source "$(dirname "$0")/lib.sh"
e2e_setup

say "building the package"
(cd "$E2E_WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$E2E_WORK/pkg" >"$E2E_WORK/cpack.log" 2>&1) \
    || die "cpack failed: $(tail -5 "$E2E_WORK/cpack.log")"
deb=$(ls "$E2E_WORK"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || die "cpack made no .deb"
pass "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
for p in libqt6widgets6 libqt6gui6 libqt6core6 libqt6multimedia6 qt6-qpa-plugins \
         gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly \
         gstreamer1.0-libav fonts-liberation; do
    if grep -qE "(^|, )$p( |,|$)" <<<"$depends"; then pass "depends on $p"; else fail "no dependency on $p"; fi
done
for p in $(sed 's/([^)]*)//g; s/,/ /g' <<<"$depends"); do
    apt-cache show "$p" >/dev/null 2>&1 || fail "dependency $p is not a package of this release"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for f in /usr/bin/mapvale /usr/lib/mapvale/mapvale /usr/lib/mapvale/items.txt \
         /usr/lib/mapvale/sounds/correct.wma /usr/lib/mapvale/sounds/complete.wma \
         /usr/lib/mapvale/sounds/wrong.wma /usr/share/applications/mapvale.desktop \
         /usr/share/metainfo/org.brackwin.Mapvale.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/mapvale.png /usr/share/icons/hicolor/48x48/apps/mapvale.png \
         /usr/share/icons/hicolor/128x128/apps/mapvale.png /usr/share/icons/hicolor/256x256/apps/mapvale.png; do
    if grep -qx "$f" <<<"$contents"; then pass "ships $f"; else fail "does not ship $f"; fi
done

root=$E2E_WORK/root
dpkg -x "$deb" "$root"
if out=$(desktop-file-validate "$root/usr/share/applications/mapvale.desktop" 2>&1); then
    pass "the desktop entry is valid"
else
    fail "desktop-file-validate: $out"
fi
meta=$(python3 - "$root/usr/share/metainfo/org.brackwin.Mapvale.metainfo.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
print(c.tag, c.get("type"), c.findtext("id"), c.findtext("name"),
      c.find("launchable").text, bool(c.findtext("summary")), c.find("description") is not None)
EOF
)
check "the AppStream metadata names the application and its desktop entry" \
    "component desktop-application org.brackwin.Mapvale Mapvale mapvale.desktop True True" "$meta"
for s in 32 48 128 256; do
    got=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" \
        "$root/usr/share/icons/hicolor/${s}x${s}/apps/mapvale.png" 2>/dev/null || echo missing)
    check "the ${s}x${s} icon is ${s} pixels square" "${s}x${s}" "$got"
done

say "starting the unpacked package's launcher"
home=$E2E_WORK/home
e2e_write_setting "$home/config" 1
E2E_APP_HOME=$home
e2e_launch "$root/usr/bin/mapvale" "$home"
e2e_wait_main 20
pass "the launcher started the game: its window is shown"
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
