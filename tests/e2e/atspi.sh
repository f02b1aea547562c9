#!/usr/bin/env bash
# The game as assistive tools meet it, through AT-SPI (pyatspi, as Orca reads it): on the
# splash the check box "Hide this at next startup" is ticked through its own action and the
# choice is stored; the main window offers the map as a picture with a description, the
# panel's texts, the 48 names of the pool as labels and every placed name, and its first
# focus is the named text box.
source "$(dirname "$0")/lib.sh"
command -v dbus-daemon >/dev/null && /usr/bin/python3 -c "import pyatspi" 2>/dev/null \
    || die "dbus-daemon or pyatspi is missing: run scripts/install-deps.sh test"
e2e_setup
ATSPI="/usr/bin/python3 $E2E_HERE/atspi.py"  # the Debian Python, which has pyatspi

# A private session bus; the accessibility bus and its registry start on it when first asked.
mkfifo "$E2E_WORK/bus-address"
dbus-daemon --session --nofork --print-address=3 3>"$E2E_WORK/bus-address" >"$E2E_WORK/dbus.log" 2>&1 &
E2E_PIDS+=($!)
read -r -t 10 DBUS_SESSION_BUS_ADDRESS <"$E2E_WORK/bus-address" || die "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
# Qt offers its accessibility tree when the desktop asks for it; here it is asked outright.
E2E_LAUNCH_ENV=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

home=$E2E_WORK/player
E2E_APP_HOME=$home
E2E_GROUP=splash
say "first start: the splash, worked through AT-SPI"
e2e_launch "$E2E_LAUNCHER" "$home"
if action=$($ATSPI toggle "$E2E_APP_PID" "Hide this at next startup" 4 2>"$E2E_WORK/atspi.err"); then
    pass "the check box offers the action '$action'"
    stored=""
    for _ in $(seq 60); do
        stored=$(e2e_read_setting "$home/config")
        [ "$stored" = 1 ] && break
        sleep 0.05
    done
    check "the check box's action stores ShowAgain" "1" "$stored"
else
    fail "the splash's check box was not found through AT-SPI: $(cat "$E2E_WORK/atspi.err")"
fi

E2E_GROUP=window
e2e_wait_main 20
tree=$($ATSPI tree "$E2E_APP_PID" Mapvale 10 2>"$E2E_WORK/atspi.err") || fail "no tree: $(cat "$E2E_WORK/atspi.err")"
printf '%s\n' "$tree" >"$E2E_WORK/tree-before.tsv"
count() { awk -F'\t' -v r="$1" -v s="$2" '$1 == r && $3 == s' "$3" | wc -l; }
check "the 48 names of the pool are shown labels" 48 \
    "$(awk -F'\t' 'NR == FNR {names[$0]; next} $1 == "label" && $3 == 1 && ($2 in names)' \
        <(iconv -f WINDOWS-1252 -t UTF-8 "$E2E_APPDIR/items.txt" | tr -d "\r") "$E2E_WORK/tree-before.tsv" | wc -l)"
check "the map is a picture with a description" \
    "image	Map of Africa	1	The countries of Africa in flat colours, without their names; 0 of 48 named" \
    "$(awk -F'\t' '$1 == "image"' "$E2E_WORK/tree-before.tsv")"
for text in "INSTRUCTIONS" "DRAG EACH COUNTRY NAME TO ITS PROPER PLACE ON THE MAP" "COUNTRIES :"; do
    check "the panel text '$text' is a label" 1 "$(awk -F'\t' -v t="$text" '$1 == "label" && $2 == t && $3 == 1' "$E2E_WORK/tree-before.tsv" | wc -l)"
done
check "the buttons are there by their names" "push button	Restart
push button	Exit" "$(awk -F'\t' '$1 == "push button" {print $1 "\t" $2}' "$E2E_WORK/tree-before.tsv")"
check "the first focus is the named text box" "text	Mapvale" "$($ATSPI focus "$E2E_APP_PID" 5 2>&1)"

say "a right drop: its name leaves the pool and is read on the map"
benin=$(country_name 2)
e2e_drag "$(pool_x 2)" "$(pool_y 2)" "$(drop_x 2)" "$(drop_y 2)"
placed=""
for _ in $(seq 40); do
    $ATSPI tree "$E2E_APP_PID" Mapvale 5 >"$E2E_WORK/tree-after.tsv" 2>/dev/null || true
    placed=$(count label 1 <(awk -F'\t' -v n="$benin" '$2 == n' "$E2E_WORK/tree-after.tsv") | tr -d ' ')
    hidden=$(count label 0 <(awk -F'\t' -v n="$benin" '$2 == n' "$E2E_WORK/tree-after.tsv") | tr -d ' ')
    [ "$placed" = 1 ] && [ "$hidden" = 1 ] && break
    sleep 0.1
done
check "'$benin' is read once, placed on the map, and its pool label is hidden" "1 1" "$placed $hidden"
check "the map's description counts the placed name" "1 of 48 named" \
    "$(awk -F'\t' '$1 == "image" {sub(/.*; /, "", $4); print $4}' "$E2E_WORK/tree-after.tsv")"

e2e_click $(button_xy cmdExit)
for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
if e2e_alive; then fail "Exit did not end the program"; else pass "Exit ended the program"; fi
e2e_finish
