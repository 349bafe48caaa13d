#!/usr/bin/env bash
# scripts/run --vorlash without a display: VorlashBBS comes up on its virtual display,
# every window on the screen and painted, every menu bar drawn and opening from the
# keyboard; the media player remote that SYS WA shows comes up in front and painted;
# File > Exit, chosen from the keyboard, ends the host and the script.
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

check_program "$pid" vorlash_start -- "Vorlash BBS basic prompt" "BBS Timer Window" \
  "Node_List_VorlashBBS" "BBS Chat window" "Vorlash MiDi" "Drawing editor" "bbs window"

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
