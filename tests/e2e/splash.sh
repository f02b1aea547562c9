#!/usr/bin/env bash
# The start-up splash as a player meets it: the first start, with no setting stored, shows
# the splash picture for about 4 seconds before the main window; a click on "Hide this at
# next startup" stores "ShowAgain" = "1" at once; the next start shows no splash. A right drop
# released as soon as the main window follows the splash is heard as the correct sound.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_sound_refs

E2E_GROUP=splash
home=$E2E_WORK/player
E2E_APP_HOME=$home
check "no setting stored before the first start" "<absent>" "$(e2e_read_setting "$home/config")"

say "first start"
e2e_launch "$E2E_LAUNCHER" "$home"
splash=""
for _ in $(seq 100); do
    splash=$(e2e_splash_window) && break
    e2e_alive || break
    sleep 0.05
done
if [ -z "$splash" ]; then
    fail "no splash window within 5 s of the first start"
    e2e_alive && kill "$E2E_APP_PID"
    e2e_finish
    exit
fi
shown_at=$(date +%s%3N)
pass "the splash appeared $((shown_at - E2E_APP_START)) ms after the start"
check "the main window is not shown with the splash" "" "$(e2e_main_window || true)"
size=$(e2e_size "$splash")
read -r sx sy <<<"$(e2e_origin "$splash")"
say "splash window ${size} at ${sx},${sy}"
sw=${size%x*} sh=${size#*x}
check "the splash is centred across" "$(((1280 - sw) / 2))" "$sx"
check "the splash is centred down" "$(((1024 - sh) / 2))" "$sy"
sleep 0.3
mkdir -p "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}"
xwd -silent -id "$splash" -out "$E2E_WORK/splash.xwd" \
    && $PROBE png "$E2E_WORK/splash.xwd" "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}/splash-window.png"
if $PROBE blank "$E2E_WORK/splash.xwd"; then fail "the splash shows one flat colour"; else pass "the splash shows a picture"; fi

# The check box lies along the bottom edge: its top is 395 Twips above the window's bottom,
# and its caption starts a little right of its box.
top=$(((sh * 15 - 395) / 15))
xdotool mousemove "$((sx + 48))" "$((sy + top + 12))" click 1
stored=""
for _ in $(seq 20); do
    stored=$(e2e_read_setting "$home/config")
    [ "$stored" == 1 ] && break
    sleep 0.05
done
check "a click on the check box stores ShowAgain = 1 at once" 1 "$stored"
check "the splash stays after the click" "$splash" "$(e2e_splash_window || true)"
e2e_record_start

while e2e_splash_window >/dev/null; do
    sleep 0.05
    (($(date +%s%3N) - shown_at > 15000)) && break
done
hidden_at=$(date +%s%3N)
shown_ms=$((hidden_at - shown_at))
# The first drop, made the moment the main window shows.
E2E_GROUP=early-drop
if e2e_early_drop 4; then
    e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end "right-drop-${E2E_EARLY_MS}ms-after-the-window" correct
    e2e_record_stop
    e2e_check_sounds
else
    e2e_record_stop
    fail "no main window for the early drop"
fi
E2E_GROUP=splash
if ((shown_ms >= 3500 && shown_ms <= 5000)); then
    pass "the splash was shown for ${shown_ms} ms (about 4 s)"
else
    fail "the splash was shown for ${shown_ms} ms, not about 4 s"
fi
e2e_wait_main 20
pass "the main window followed the splash"
e2e_keep_screen after-splash
read -r ex ey <<<"$(button_xy cmdExit)"
e2e_click "$ex" "$ey"
for _ in $(seq 30); do e2e_alive || break; sleep 0.1; done
e2e_alive && fail "still running after Exit" || pass "Exit ended the first run"

say "second start: the stored setting switches the splash off"
e2e_launch "$E2E_LAUNCHER" "$home"
e2e_wait_main 20
check "no splash on the second start" no "$E2E_SAW_SPLASH"
if ((E2E_MAIN_MS < 3000)); then
    pass "the main window appeared after ${E2E_MAIN_MS} ms, without a wait"
else
    fail "the main window took ${E2E_MAIN_MS} ms"
fi
check "the setting still holds 1" 1 "$(e2e_read_setting "$home/config")"
e2e_click "$ex" "$ey"
for _ in $(seq 30); do e2e_alive || break; sleep 0.1; done
e2e_alive && fail "still running after Exit" || pass "Exit ended the second run"
check "nothing written but the setting" "" "$(e2e_written "$home")"

e2e_finish
