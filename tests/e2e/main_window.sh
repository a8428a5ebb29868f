#!/usr/bin/env bash
# End to end: the main window as a player sees it. The skinned frame with its caption, the
# table, the splitter bar with its arrow and the right pane; its fixed size; the arrow hides
# and shows the right pane; the lobby's find-game request hides the window and brings it
# back to the front; the about box from the system menu; maximise and restore; F1 toggles the help window; the settings dialog changes the
# card size, the sound and the seating direction, and the profile keeps them after a
# restart (the card size stays in the profile only); closing during a hand with trusteeship allowed asks the server for leave and
# asks the player with a countdown box.
# Usage: main_window.sh NATIVE_TREE WIN_TREE OUT_DIR.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init "$@"

PANE_RIGHT=59649           # AFX_IDW_PANE_FIRST + 1
ABOUT_ITEM=10018           # the system menu's about item
SETTINGS_BUTTON=1007
HELP_AGAIN=29753          # the help window's check box
SETUP_SMALLCARDS=1048 SETUP_SOUND=1022 SETUP_SEAT_CCW=1025 SETUP_SEAT_CW=1026
SEAT_CCW_BUTTON=1018 SEAT_CW_BUTTON=1019  # the table's direction buttons: each offers the other way

read_setting() {
  local v
  v=$(vesk_wine_tool reg query 'HKCU\Software\Orvane\Game\Vesk\Settings' /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v k="$1" '$1 == k {print $3}')
  if [ -n "$v" ]; then echo $((v)); fi
}

# A first start: no profile of an earlier run.
vesk_wine_tool reg delete 'HKCU\Software\Orvane\Game\Vesk' /f >/dev/null 2>&1 || true

# The server refuses leave by trusteeship (status 0), so the window stays and asks.
port=$(e2e_server --bots --seed 5 --turn 30 --refuse-trust-exit)
e2e_client alice Alice 2 "$port" --find-game 20000:0 --find-game 30000:1
hwnd=$(e2e_window "Trebbin" 60) || e2e_fail "no table window"
e2e_wait_log "$E2E_OUT/server.log" "login alice seat 1" 30 || e2e_fail "the server saw no login"

# ---- size: 1024 wide, as tall as the work area lets a 768-pixel screen have 768 ----
read -r sw sh wl wt wr wb <<< "$(e2e_probe metrics)"
read -r l t r b <<< "$(e2e_probe rect "$hwnd")"
want_h=$(( sh > 768 ? 738 : 768 - (sh - (wb - wt)) ))
echo "e2e: screen ${sw}x${sh}, work area $wl,$wt-$wr,$wb; window $l,$t-$r,$b"
[ $((r - l)) -eq 1024 ] || e2e_fail "window is $((r - l)) wide, not 1024"
[ $((b - t)) -eq "$want_h" ] || e2e_fail "window is $((b - t)) tall, not $want_h"
# The border does not size it: no sizing hit codes (10..17) at its edges and corners.
# The prober's question waits 2 s for the window's answer: a client still starting on a loaded
# machine gets a few more tries.
nchit() {
  local i
  for i in 1 2 3 4 5; do e2e_probe nchit "$@" && return 0; sleep 1; done
  return 1
}
for pt in "$l $(( (t + b) / 2 ))" "$((r - 1)) $(( (t + b) / 2 ))" "$((r - 1)) $((b - 1))" "$(( (l + r) / 2 )) $((b - 1))"; do
  hit=$(nchit "$hwnd" $pt) || e2e_fail "no hit test answer at $pt"
  [ "$hit" -lt 10 ] || [ "$hit" -gt 17 ] || e2e_fail "border at $pt sizes the window (hit $hit)"
done

# ---- the lobby's find-game request: hidden, then shown at the front ----
# The lobby notes how the frame stands right after each request: on a loaded machine both may
# be over before this script looks at the window.
e2e_wait_log "$E2E_OUT/lobby-alice.log" "FINDGAME lparam=0 frames=1" 40 || e2e_fail "the lobby found no game frame"
grep -q "FINDGAME lparam=0 frames=1 visible=0" "$E2E_OUT/lobby-alice.log" || e2e_fail "the find-game request did not hide the window"
e2e_wait_log "$E2E_OUT/lobby-alice.log" "FINDGAME lparam=1 frames=1" 20 || e2e_fail "no second find-game request"
grep -q "FINDGAME lparam=1 frames=1 visible=1" "$E2E_OUT/lobby-alice.log" || e2e_fail "the second request did not show the window"
# Bounded by time, not by looks: on a loaded machine fifty looks passed before the window came
# to the front (it was there when the failure was written).
front_by=$((SECONDS + 20))
until [ "$(e2e_probe top)" = "$hwnd" ] || [ $SECONDS -ge $front_by ]; do sleep 0.1; done
[ "$(e2e_probe visible "$hwnd")" = 1 ] || e2e_fail "the window did not come back"
if [ "$(e2e_probe top)" != "$hwnd" ]; then
  # Which window is: hwnd, process, shown, class and title.
  top=$(e2e_probe top)
  e2e_fail "the window is not at the front ($(e2e_probe list | awk -v h="$top" '$1 == h' | head -1 || true); top $top)"
fi

# ---- the whole window during a hand ----
e2e_wait_log "$E2E_OUT/server.log" "out #[0-9]+ id=0x0000020C" 60 || e2e_fail "no deal was sent"
e2e_shot "$hwnd" window

# ---- the splitter's arrow hides and shows the right pane ----
pane=$(e2e_probe children "$hwnd" | awk -v id=$PANE_RIGHT '$2 == id {print $1; exit}')
splitter=$(e2e_probe children "$hwnd" | awk '$2 == 59648 && $4 ~ /^Afx/ {print $1; exit}')
[ -n "$pane" ] && [ -n "$splitter" ] || e2e_fail "no splitter or right pane"
pane_width() { read -r pl _ pr _ <<< "$(e2e_probe rect "$pane")"; echo $((pr - pl)); }
read -r sl st sr sb <<< "$(e2e_probe rect "$splitter")"
read -r pl _ _ _ <<< "$(e2e_probe rect "$pane")"
[ "$(pane_width)" -eq 240 ] || e2e_fail "right pane is $(pane_width) wide, not 240"
# The arrow sits on the bar (just left of the pane), half way down.
arrow_x=$((pl - sl - 4)) arrow_y=$(((sb - st) / 2))
e2e_probe mouse "$splitter" $arrow_x $arrow_y
for i in $(seq 1 50); do [ "$(pane_width)" -eq 0 ] && break; sleep 0.1; done
[ "$(pane_width)" -eq 0 ] || e2e_fail "the arrow did not hide the right pane"
# Once the table has laid itself out and painted again.
e2e_probe settled-shot "$hwnd" "$(e2e_winpath "$E2E_OUT/right_pane_hidden.png")" >/dev/null || e2e_fail "no screenshot right_pane_hidden"
read -r pl _ _ _ <<< "$(e2e_probe rect "$pane")"
e2e_probe mouse "$splitter" $((pl - sl - 4)) $arrow_y
for i in $(seq 1 50); do [ "$(pane_width)" -eq 240 ] && break; sleep 0.1; done
[ "$(pane_width)" -eq 240 ] || e2e_fail "the arrow did not bring the right pane back"

# ---- the about box from the system menu ----
e2e_probe post "$hwnd" 0x112 $ABOUT_ITEM >/dev/null
about=$(e2e_probe dialog "Vesk" 10000 | head -1) || e2e_fail "no about box"
e2e_shot "$about" about
# The version line ends with the program's build text after "Build".
e2e_probe children "$about" | grep -q 'Build 20261211' || e2e_fail "the about box shows no build after 'Build'"
e2e_press "$about" 1 || e2e_fail "the about box did not close with its OK button"

# ---- F1 shows the help window, F1 again hides it ----
e2e_probe key "$hwnd" 0x70 >/dev/null
help=$(e2e_probe dialogid $HELP_AGAIN 30000) || e2e_fail "F1 showed no help window"
# The shipped theme opens the help page shipped beside the program.
shown=$(e2e_probe children "$help" | awk '$4 == "VeskWebPage" {sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit}')
case "$shown" in
  *'\Help\Help.htm') ;;
  *) e2e_fail "the help window shows '$shown', not the help page beside the program" ;;
esac
e2e_shot "$help" help
e2e_probe key "$hwnd" 0x70 >/dev/null
for i in $(seq 1 50); do [ "$(e2e_probe visible "$help")" = 1 ] || break; sleep 0.1; done
[ "$(e2e_probe visible "$help")" = 0 ] || e2e_fail "F1 did not hide the help window"

# ---- settings: card size, sound and direction ----
sound_before=$(read_setting Sound); sound_before=${sound_before:-1}
# The table view's settings button, pressed with the pointer (the chat view has controls of its own).
table_view() { e2e_probe children "$1" | awk '$2 == 59648 && $4 == "#32770" {print $1; exit}'; }
# Presses the table's settings button; a window just up may not have its view and buttons yet,
# so it is tried for a while.
press_settings() {
  local i
  for i in $(seq 1 50); do
    e2e_probe press "$(table_view "$1")" $SETTINGS_BUTTON >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
press_settings "$hwnd" || e2e_fail "no settings button"
setup=$(e2e_probe dialogid $SETUP_SMALLCARDS 30000) || e2e_fail "no settings dialog"
small_before=$(e2e_probe checked "$setup" $SETUP_SMALLCARDS)
e2e_shot "$setup" settings
# Play goes clockwise at first, and the dialog says so.
[ "$(e2e_probe checked "$setup" $SETUP_SEAT_CW)" = 1 ] || e2e_fail "a first start does not show clockwise"
[ "$(e2e_probe checked "$setup" $SETUP_SEAT_CCW)" = 0 ] || e2e_fail "a first start shows counter-clockwise"
for id in $SETUP_SMALLCARDS $SETUP_SOUND $SETUP_SEAT_CCW; do e2e_probe click "$setup" $id >/dev/null; done
e2e_shot "$setup" settings_changed
e2e_press "$setup" 1 || e2e_fail "the settings dialog did not take OK"
for i in $(seq 1 50); do [ "$(read_setting Order)" = 0 ] && break; sleep 0.1; done
[ "$(read_setting Order)" = 0 ] || e2e_fail "the seating direction was not stored"
[ "$(read_setting SmallCard)" = $((1 - small_before)) ] || e2e_fail "the card size was not stored"
[ "$(read_setting Sound)" = $((1 - sound_before)) ] || e2e_fail "the sound choice was not stored"
# Now counter-clockwise: the table offers the way back to clockwise, not the way just chosen.
view=$(table_view "$hwnd")
read -r cw_shown _ <<< "$(e2e_probe state "$view" $SEAT_CW_BUTTON)"
read -r ccw_shown _ <<< "$(e2e_probe state "$view" $SEAT_CCW_BUTTON)"
[ "$cw_shown" = 1 ] || e2e_fail "the switch-to-clockwise button is not shown"
[ "$ccw_shown" = 0 ] || e2e_fail "the switch-to-counter-clockwise button is shown"
e2e_shot "$hwnd" table_after_settings

# ---- closing during a hand with trusteeship allowed ----
# The close needs a hand in play: on a busy machine the steps above may outlast the first hand,
# and the next one may still be in its bidding (where trusteeship is not offered). In play as
# the client knows it, not only as the server sent it: a client still in a box of the last
# hand's end has not read the new hand yet, and closes as between hands. Its playing phase
# shows 托管 while the player plays the seat: the hand then waits for the player's turn. (Not
# 解托: while the server plays the seat, the hand runs to its end in moments, and the close
# came between hands once.)
TRUSTEE=1026
in_play() {
  [ "$(grep -cE 'out #[0-9]+ id=0x00012009' "$E2E_OUT/server.log")" -gt \
    "$(grep -cE 'out #[0-9]+ id=0x00000215' "$E2E_OUT/server.log")" ] || return 1
  [ "$(e2e_probe state "$view" $TRUSTEE)" = "1 1" ]
}
# The own clock may have run out in the first hand while the steps above ran: the server then
# plays the seat to the hand's end, where neither button is offered, and the next hand is in
# play after the ready clock and perhaps the own bid's, each twice the 30 s turn. The bound is
# the rest of a hand and both clocks, with room; by the clock, so slow probes do not stretch it.
deadline=$((SECONDS + 300))
until in_play; do
  [ $SECONDS -lt $deadline ] || e2e_fail "no hand in play to close the window during"
  sleep 0.2
done
e2e_probe close "$hwnd" >/dev/null
e2e_wait_log "$E2E_OUT/server.log" "in #[0-9]+ id=0x0000021A" 20 || e2e_fail "no MSG_TRUST_EXIT reached the server"
# The server's refusal comes first (its own 5-second box), then the question.
ask=$(e2e_probe dialog "及事" 20000 | head -1) || e2e_fail "no countdown question"
# On a loaded machine the question may count down before its picture is taken: said, not failed
# (what the test checks is read below).
if [ "$(e2e_probe visible "$ask")" = 1 ]; then
  e2e_probe shot "$ask" "$(e2e_winpath "$E2E_OUT/trust_exit_question.png")" >/dev/null ||
    [ "$(e2e_probe visible "$ask")" != 1 ] || e2e_fail "no screenshot trust_exit_question"
fi
[ -f "$E2E_OUT/trust_exit_question.png" ] || echo "e2e: the question closed before its picture was taken"
# Its countdown (ten seconds by the clock) ends it as No: the window stays. The bound leaves
# room for a loaded machine; it does not count probes.
deadline=$((SECONDS + 40))
while [ "$(e2e_probe visible "$ask")" = 1 ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
if [ "$(e2e_probe visible "$ask")" = 1 ]; then
  # What the player saw: the digits the countdown stood at, and the table behind it.
  e2e_shot "$ask" trust_exit_question_left
  e2e_shot "$hwnd" trust_exit_table
  e2e_fail "the question did not count down"
fi
[ "$(e2e_probe visible "$hwnd")" = 1 ] || e2e_fail "the window closed although the server refused"
[ "$(grep -cE 'in #[0-9]+ id=0x0000021A' "$E2E_OUT/server.log")" -eq 1 ] || e2e_fail "No asked the server again"
e2e_probe close "$hwnd" >/dev/null || true

# ---- after a restart the settings dialog shows the stored choices ----
vesk_wine_tool taskkill /f /im Vesk.exe >/dev/null 2>&1 || true
for i in $(seq 1 100); do e2e_probe list | grep -q '"Trebbin' || break; sleep 0.1; done
port2=$(e2e_peer server2 "$E2E_SERVER" --port 0 --seconds 300 --log "$E2E_OUT/server2.log" --game)
e2e_client bob Bob 2 "$port2"
hwnd=$(e2e_window "Trebbin" 60) || e2e_fail "no table window after the restart"
press_settings "$hwnd" || e2e_fail "no settings button after the restart"
setup=$(e2e_probe dialogid $SETUP_SMALLCARDS 30000) || e2e_fail "no settings dialog after the restart"
# The card-size choice is stored but, by design, never read back at start.
[ "$(read_setting SmallCard)" = $((1 - small_before)) ] || e2e_fail "card size lost by the restart"
[ "$(e2e_probe checked "$setup" $SETUP_SEAT_CCW)" = 1 ] || e2e_fail "direction lost by the restart"
[ "$(e2e_probe checked "$setup" $SETUP_SOUND)" = $((1 - sound_before)) ] || e2e_fail "sound lost by the restart"
e2e_shot "$setup" settings_after_restart
e2e_press "$setup" 2 || e2e_fail "the settings dialog did not take Cancel"

# ---- maximise and restore: the window itself takes the size it lays out for ----
# This display has no window manager: a window left to one for its maximised size would lay
# out for the screen while it stays 1024 wide.
SC_MAXIMIZE=0xF030 SC_RESTORE=0xF120
pane=$(e2e_probe children "$hwnd" | awk -v id=$PANE_RIGHT '$2 == id {print $1; exit}')
[ -n "$pane" ] || e2e_fail "no right pane after the restart"
win_size() { read -r l t r b <<< "$(e2e_probe rect "$hwnd")"; echo "$l $t $r $b"; }
max_b=$(( wb < wt + sh - 1 ? wb : wt + sh - 1 ))
e2e_probe post "$hwnd" 0x112 $SC_MAXIMIZE >/dev/null
# The window's new rectangle shows before its size message has laid the children out again
# (that runs on the client's thread): wait for both.
pane_fits() { read -r pl _ pr _ <<< "$(e2e_probe rect "$pane")"; [ $((pr - pl)) -eq 240 ] && [ "$pr" -le "$1" ]; }
for i in $(seq 1 50); do [ "$(win_size)" = "$wl $wt $wr $max_b" ] && pane_fits "$wr" && break; sleep 0.1; done
[ "$(win_size)" = "$wl $wt $wr $max_b" ] || e2e_fail "maximised window at $(win_size), not the work area $wl $wt $wr $max_b"
pane_fits "$wr" || e2e_fail "maximised: right pane at $pl-$pr, not 240 wide inside the window"
e2e_probe settled-shot "$hwnd" "$(e2e_winpath "$E2E_OUT/maximised.png")" >/dev/null || e2e_fail "no screenshot maximised"
e2e_probe post "$hwnd" 0x112 $SC_RESTORE >/dev/null
for i in $(seq 1 50); do
  read -r l t r b <<< "$(win_size)"
  [ $((r - l)) -eq 1024 ] && [ "$(pane_width)" -eq 240 ] && break
  sleep 0.1
done
read -r l t r b <<< "$(win_size)"
[ $((r - l)) -eq 1024 ] && [ $((b - t)) -eq "$want_h" ] || e2e_fail "restored window is $((r - l)) by $((b - t))"
[ "$(pane_width)" -eq 240 ] || e2e_fail "restored: right pane is $(pane_width) wide"
e2e_probe settled-shot "$hwnd" "$(e2e_winpath "$E2E_OUT/restored.png")" >/dev/null || e2e_fail "no screenshot restored"
echo "e2e: main window checked; screenshots in $E2E_OUT"
