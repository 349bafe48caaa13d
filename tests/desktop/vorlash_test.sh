#!/usr/bin/env bash
# scripts/run --vorlash without a display: VorlashBBS comes up on its virtual display,
# every window on the screen and painted, every menu bar drawn with each menu opening
# with Alt and its letter and with a click and giving the keys back on Escape; a line
# typed after each console menu closed reaches the console and runs no entry; the media
# player remote that SYS WA shows comes up in front and painted; File > Exit, chosen from
# the keyboard, ends the host and the script.
source "$(dirname "$0")/desktop_lib.sh"

start_run --vorlash
pid=""
host_up() {
  local w
  for w in $(clients); do
    [ "$(title "$w")" = "Vorlash BBS basic prompt" ] && pid=$(pid_of "$w") && return 0
  done
  return 1
}
wait_until 60 host_up || { cat "$work/run.log" >&2; fail "the console did not come up"; }
console=$(window_titled "$pid" "Vorlash BBS basic prompt")

check_program "$pid" vorlash_start -- "Vorlash BBS basic prompt=fnb" "BBS Timer Window=fw" \
  "Node_List_VorlashBBS=nvr" "BBS Chat window=s" "Vorlash MiDi=fc" "Drawing editor=f" \
  "bbs window=pmr" "SOURCE=fewra"

# Each console menu opened (with a click, and File with Alt+F too) and closed with
# Escape: while the line is typed then, no menu opens (a bar that kept the keys opens its
# menu on the blank and runs its entry on Enter: File > Exit, Node > Node1, BBS >
# Answer); the line, blank included, and Enter go to the console, which runs it.
n=0
for letter in f n b f; do
  n=$((n + 1))
  xdotool windowactivate --sync "$console"
  wait_until 5 is_active "$console" || fail "the console did not take the focus"
  windows=$(clients | wc -w)
  xdotool key "alt+$letter"
  at=$("$SCREEN_CHECK" popup-at "$pid") || { fault "Alt+$letter opened no console menu"; continue; }
  how="Alt+$letter"
  if [ "$n" -lt 4 ]; then
    escape_closes "$pid" "Alt+$letter in the console"
    read -r x y <<<"$at"
    xdotool mousemove $((x + 8)) $((y - 8)) click 1
    "$SCREEN_CHECK" popup-at "$pid" >/dev/null || { fault "a click opened no console menu"; continue; }
    how="a click on the console's menu $n"
  fi
  escape_closes "$pid" "$how"
  "$SCREEN_CHECK" stays-closed "$pid" 2500 >/dev/null &
  watch=$!
  console_line "SAVE K$n" "$work/run/data/basic/K$n.COB" \
    "$how, Escape, SAVE K$n and Enter: the line did not reach the console"
  wait "$watch" || fault "$how, Escape, then SAVE K$n typed: a menu opened"
  gone "$pid" && fail "$how, Escape, SAVE K$n and Enter ended the host"
  [ "$(clients | wc -w)" = "$windows" ] && [ "$(active_window)" = "$console" ] ||
    fault "$how, Escape, SAVE K$n and Enter: \"$(title "$(active_window)")\" came up"
done
screenshot vorlash_console_after_escape.png

# The operator asks for the media player remote at the console; with no player running
# the question whether to start one is answered No.
xdotool windowactivate --sync "$console"
wait_until 5 is_active "$console" || fail "the console did not take the focus"
xdotool type --delay 40 "SYS WA"
xdotool key Return
wait_until 10 box_up "$pid" "$console" || fail "no question about the player after SYS WA"
xdotool key Escape
remote=$(window_up "$pid" WinAmpControl 10)
wait_until 5 eval '[ "$(clients | awk "{print \$NF}")" = "$remote" ]' ||
  fault "the remote is not in front: \"$(title "$(clients | awk '{print $NF}')")\" is"
check_windows "$pid" vorlash_remote --title WinAmpControl

# File > Exit from the keyboard: the first menu's last entry.
xdotool windowactivate --sync "$console"
wait_until 5 is_active "$console" || fail "the console did not take the focus"
xdotool key alt Down
"$SCREEN_CHECK" popups "$pid" "$ARTIFACTS/vorlash_exit" >/dev/null || fail "the File menu did not open"
xdotool key Up Return
close_box "$pid" "$console"
expect_run_ends
