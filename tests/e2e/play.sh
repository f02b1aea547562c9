#!/usr/bin/env bash
# Plays Mapvale as a person would, with the mouse, in the installed layout:
#   drops that change nothing (a click on a name, a name dropped on another name, on the sea
#   and on a stretch of map no country takes), wrong drops, some right drops and Restart in
#   the middle of a game, then a whole game of 48 right drops ending in the "SUCCESS" box,
#   whose OK gives a fresh board; then Exit, and in a second run a right drop released as soon
#   as the window shows (heard as the correct sound), then the window's close box.
# After every action the screen must show the board the rules give (which names are in the
# pool, which answer slots and leader lines are shown), and the sound server must have
# played the right sound: the correct one after a right drop, the wrong one after a wrong
# drop, the complete one alone after the 48th, and nothing after a drop that is ignored.
# Before the program plays, paplay plays the shipped sounds to the same sink, to show that
# the sound server and the recording hear sounds that follow each other closely.
#
# E2E_SOUND (pulseaudio or pipewire) chooses the sound server, see lib.sh. E2E_PLAY=short
# leaves out the whole game (the 48 right drops and the SUCCESS box), which takes minutes,
# for a quick look; E2E_PLAY=full, the default, plays it under either server. Every drop made
# is checked for its sound either way.
source "$(dirname "$0")/lib.sh"
E2E_PLAY=${E2E_PLAY:-full}
case $E2E_PLAY in full | short) ;; *) die "E2E_PLAY must be full or short, not '$E2E_PLAY'" ;; esac
e2e_setup
e2e_sound_refs
say "sound server: $E2E_SOUND; play: $E2E_PLAY"
# Right and wrong drops in turn are made this far apart, or further when a sound is longer.
E2E_TURN_GAP=$(awk -v g="$E2E_GAP" 'BEGIN {printf "%.2f", (g > 2 ? g : 2)}')

ALL_IN=$(printf '1%.0s' $(seq 48))
NONE48=$(printf '0%.0s' $(seq 48))
NONE15=$(printf '0%.0s' $(seq 15))

# The board the rules expect, kept as three bit strings beside the screen's.
pool=$ALL_IN slots=$NONE48 lines=$NONE15
set_bit() { local s=$1 i=$2 v=$3; echo "${s:0:i}$v${s:i+1}"; }
fresh_board() { pool=$ALL_IN slots=$NONE48 lines=$NONE15; }
place() {
    local k=$1 line
    pool=$(set_bit "$pool" "$k" 0)
    slots=$(set_bit "$slots" "$k" 1)
    line=$(leader_of "$k")
    [ "$line" -gt 0 ] && lines=$(set_bit "$lines" "$((line - 1))" 1)
    return 0
}
expect_board() {
    local seen
    seen=$(e2e_board)
    check "$1: the board shows pool, slots and lines as expected" \
        "pool=$pool slots=$slots lines=$lines" "$seen"
}
no_box() {
    local boxes
    boxes=$(e2e_windows "Application Error"; e2e_windows SUCCESS)
    check "$1: no message box" "" "$boxes"
}

# ------------------------------------------------------------------ first run: Exit
say "first run: the splash is switched off, so the window opens at once"
run1=$E2E_WORK/run1
e2e_write_setting "$run1/config" 1
E2E_APP_HOME=$run1
e2e_launch "$E2E_LAUNCHER" "$run1"
e2e_wait_main 20
e2e_shot "$E2E_WORK/fresh.xwd"
e2e_keep_screen fresh
check "the fresh board shows all 48 names in the pool, no slot and no line" \
    "pool=$pool slots=$slots lines=$lines" "$(e2e_board)"

e2e_record_start

E2E_GROUP=server
say "the sound server: paplay plays the shipped sounds $E2E_TURN_GAP s apart, each is heard"
n=0
for name in correct wrong correct; do
    n=$((n + 1))
    e2e_mark_begin
    timeout 10 paplay "$E2E_WORK/ref-$name.wav" || fail "paplay $n ($name) failed"
    e2e_wait_since_mark "$E2E_TURN_GAP"; e2e_mark_end "paplay-$n-$name" "$name"
done

E2E_GROUP=board
say "drops that change nothing: no sound, the board stays as it was"
e2e_mark_begin
e2e_click "$(pool_x 0)" "$(pool_y 0)"
e2e_wait_since_mark 0.8; expect_board "a click on pool label 0"; no_box "a click on a name"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end click-on-name silence

e2e_mark_begin
e2e_drag "$(pool_x 0)" "$(pool_y 0)" "$(pool_x 5)" "$(pool_y 5)"
e2e_wait_since_mark 0.8; expect_board "name 0 dropped on pool label 5"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end drop-on-other-name silence

read -r sx sy <<<"$(sea_xy)"
e2e_mark_begin
e2e_drag "$(pool_x 1)" "$(pool_y 1)" "$sx" "$sy"
e2e_wait_since_mark 0.8; expect_board "name 1 dropped on the sea"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end drop-on-sea silence

e2e_mark_begin
e2e_drag "$(pool_x 2)" "$(pool_y 2)" 160 366   # the Gulf of Guinea, on answer slot 2
e2e_wait_since_mark 0.8; expect_board "name 2 dropped on the Gulf of Guinea"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end drop-on-gulf silence

e2e_mark_begin
read -r rx ry <<<"$(button_xy cmdNewGame)"
e2e_drag "$(pool_x 3)" "$(pool_y 3)" "$rx" "$ry"
e2e_wait_since_mark 0.8; expect_board "name 3 dropped on the Restart button"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end drop-on-button silence

say "wrong drops: the name stays in the pool and the wrong sound plays"
for pair in "0 13" "20 19" "19 20" "47 31"; do
    read -r k j <<<"$pair"
    e2e_mark_begin
    e2e_drag "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$j")" "$(drop_y "$j")"
    e2e_wait_since_mark 0.8
    expect_board "$(country_name "$k") dropped on $(country_name "$j")"
    e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end "wrong-$k-on-$j" wrong
done

say "right drops, then Restart in the middle of the game"
for k in 2 5 11 17 26 27; do
    e2e_mark_begin
    e2e_drag "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$k")" "$(drop_y "$k")"
    place "$k"
    e2e_wait_since_mark 0.8; expect_board "$(country_name "$k") dropped on its country"
    e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end "early-right-$k" correct
done
e2e_keep_screen mid-game
# A placed name cannot be dragged again: pressing where it was starts nothing.
e2e_mark_begin
e2e_drag "$(pool_x 2)" "$(pool_y 2)" "$(drop_x 2)" "$(drop_y 2)"
e2e_wait_since_mark 0.8; expect_board "the place of a placed name dragged again"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end placed-name-again silence

e2e_mark_begin
e2e_click "$rx" "$ry"
fresh_board
e2e_wait_since_mark 0.8; expect_board "Restart in the middle of a game"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end restart silence

E2E_GROUP=turns
say "right and wrong drops in turn, $E2E_TURN_GAP s apart, then Restart"
for step in "30 30" "33 35" "31 31" "34 36" "32 32"; do
    read -r k j <<<"$step"
    e2e_mark_begin
    e2e_drag "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$j")" "$(drop_y "$j")"
    if [ "$k" == "$j" ]; then
        place "$k"
        e2e_wait_since_mark 0.8; expect_board "in turn: $(country_name "$k") dropped on its country"
        e2e_wait_since_mark "$E2E_TURN_GAP"; e2e_mark_end "turn-right-$k" correct
    else
        e2e_wait_since_mark 0.8; expect_board "in turn: $(country_name "$k") dropped on $(country_name "$j")"
        e2e_wait_since_mark "$E2E_TURN_GAP"; e2e_mark_end "turn-wrong-$k-on-$j" wrong
    fi
done
e2e_mark_begin
e2e_click "$rx" "$ry"
fresh_board
e2e_wait_since_mark 0.8; expect_board "Restart after the drops in turn"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end restart-after-turns silence

# ---------------------------------------------- the whole game, unless E2E_PLAY=short
if [ "$E2E_PLAY" == full ]; then
E2E_GROUP=game
say "a whole game: 48 right drops"
for k in $(seq 0 47); do
    e2e_mark_begin
    e2e_drag "$(pool_x "$k")" "$(pool_y "$k")" "$(drop_x "$k")" "$(drop_y "$k")"
    place "$k"
    if [ "$k" -lt 47 ]; then
        e2e_wait_since_mark 0.6
        expect_board "right drop $((k + 1)) of 48 ($(country_name "$k"))"
        no_box "right drop $((k + 1))"
        e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end "right-$k" correct
        [ "$k" -eq 46 ] && e2e_keep_screen one-left
    fi
done
box=""
for _ in $(seq 50); do
    box=$(e2e_windows SUCCESS | head -1)
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -n "$box" ]; then
    pass "the SUCCESS box opened after the 48th right drop"
    sleep 0.5
    xwd -silent -root -out "$E2E_WORK/success.xwd" && $PROBE png "$E2E_WORK/success.xwd" \
        "${E2E_SHOTS:-$BUILD_DIR/e2e-shots}/play-success-box.png"
    e2e_wait_since_mark "$E2E_COMPLETE_GAP"
    e2e_mark_end complete complete
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Return
    sleep 0.8
    check "OK closes the SUCCESS box" "" "$(e2e_windows SUCCESS)"
    fresh_board
    expect_board "after OK, a fresh board"
else
    fail "no SUCCESS box after the 48th right drop"
    e2e_mark_end complete complete
fi

say "after the completed game, one more right drop counts from 0 again"
e2e_mark_begin
e2e_drag "$(pool_x 40)" "$(pool_y 40)" "$(drop_x 40)" "$(drop_y 40)"
place 40
e2e_wait_since_mark 0.8; expect_board "a right drop in the new game"
e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end new-game-right correct
fi  # E2E_PLAY == full
e2e_record_stop

say "the sounds heard"
# Named after the server, so that tests/e2e/known-failing.tsv can name the sounds of one.
E2E_GROUP=sounds-$E2E_SOUND
e2e_check_sounds

E2E_GROUP=mixer
say "the volume mixer names the game's stream, and keeps a volume set there for the next start"
stream=$(e2e_game_stream)
check "the game's stream in the mixer" "Mapvale|org.brackwin.mapvale|org.brackwin.mapvale|game|Game sounds|100%" "$stream"
index=$(pactl -f json list sink-inputs | python3 -c '
import json, sys
print(next((str(s["index"]) for s in json.load(sys.stdin)
            if s["properties"].get("application.process.id") == sys.argv[1]), ""))' "$E2E_APP_PID")
[ -n "$index" ] && pactl set-sink-input-volume "$index" 40%

E2E_GROUP=exit
say "Exit ends the program at once"
read -r ex ey <<<"$(button_xy cmdExit)"
e2e_click "$ex" "$ey"
gone=no
for _ in $(seq 30); do e2e_alive || { gone=yes; break; }; sleep 0.1; done
check "the program has ended 3 s after Exit" yes "$gone"
if [ "$gone" == yes ]; then
    rc=0; wait "$E2E_APP_PID" || rc=$?
    check "its exit status" 0 "$rc"
fi

# ------------------------------------------------------------------ second run: close box
say "second run: a right drop as soon as the window shows, then the window's close box"
run2=$E2E_WORK/run2
e2e_write_setting "$run2/config" 1
E2E_APP_HOME=$run2
E2E_GROUP=early-drop
# The sound asked for just after start-up must not be lost while the player gets ready.
e2e_record_start
e2e_launch "$E2E_LAUNCHER" "$run2"
if e2e_early_drop 9; then
    e2e_wait_since_mark "$E2E_GAP"; e2e_mark_end "right-drop-${E2E_EARLY_MS}ms-after-the-window" correct
    e2e_record_stop
    e2e_check_sounds
else
    e2e_record_stop
    fail "no main window for the early drop"
fi
E2E_GROUP=exit
e2e_wait_main 20
fresh_board; place 9
expect_board "Congo placed in the second run"
E2E_GROUP=mixer
check "the volume set in the mixer in the first run" 40% "$(e2e_game_stream | cut -d'|' -f6)"
E2E_GROUP=exit
# openbox draws the close box at the right end of the title bar, 11 pixels above the client
# area and 10 in from its right edge.
xdotool mousemove "$((E2E_OX + 999 - 10))" "$((E2E_OY - 11))" click 1
gone=no
for _ in $(seq 30); do e2e_alive || { gone=yes; break; }; sleep 0.1; done
check "a click on the close box ends the program" yes "$gone"
[ "$gone" == yes ] || wmctrl -i -c "$E2E_MAIN_WID" || true
if [ "$gone" == yes ]; then
    rc=0; wait "$E2E_APP_PID" || rc=$?
    check "its exit status" 0 "$rc"
fi

E2E_GROUP=files
say "no file written: the program folder and both homes hold what they held"
found=$(cd "$E2E_APPDIR" && find . -newer "$E2E_WORK/points.tsv" | grep -v '^\.$' || true)
check "nothing new in the program's folder" "" "$found"
written=$(e2e_written "$run1" "$run2")
check "nothing in the homes but the setting" "" "$written"

e2e_finish
