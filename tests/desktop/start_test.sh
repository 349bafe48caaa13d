#!/usr/bin/env bash
# scripts/run without a display: the host comes up on its virtual display with a window
# manager, the console in front with the keyboard focus; every window is on the screen
# and painted, every menu bar drawn with each menu opening with Alt and its letter and
# with a click and giving the keys back on Escape; after those menus the console takes a
# typed line; the BBS window and its menu-bar window never cover each other; a window
# with a close button closes from it, and BBSSHOW brings the BBS window back; typing BYE
# at the console ends the host and the script, its closing box wide enough for its title.
source "$(dirname "$0")/desktop_lib.sh"

start_run
host_console=""
console_ready() {
  local w
  for w in $(clients); do
    [ "$(title "$w")" = "Vorlash BASIC" ] && host_console=$w && return 0
  done
  return 1
}
wait_until 60 console_ready || fail "the console did not come up"
pid=$(pid_of "$host_console")
# Start-up is over once the console is the active window.
wait_until 30 is_active "$host_console" || fail "the console does not have the focus"
top=$(clients | awk '{print $NF}')
[ "$top" = "$host_console" ] || fail "the window in front is \"$(title "$top")\", not the console"
[ "$(clients | wc -w)" -ge 15 ] || fail "only $(clients | wc -w) windows came up"
# The graphics window's outer size is 9528 x 7632 twips (635 x 509 pixels).
gr=$(window_titled "$pid" "Pause I") || fail "no graphics window"
read -r _ _ gw gh < <(frame_box "$gr")
[ "$gw" -ge 634 ] && [ "$gw" -le 636 ] && [ "$gh" -ge 508 ] && [ "$gh" -le 510 ] ||
  fail "the graphics window is ${gw}x$gh with its frame, not 635x509"

# The scene's status line at the bottom of the graphics window, and the windows with a
# menu bar with the letters of their menus that have entries (the menu-bar window's first
# three menus have none).
check_program "$pid" desktop_start --band "Pause I,bottom,24" -- "SOURCE=fewra" \
  "Node_List_VorlashBBS=nvrt" "Com Port Terminal (main Terminal #1)=fcpt" "BBS Chat window=s" \
  "Vorlash MiDi=fc" "Drawing editor=f" "Vorlash BBS 1.0=tw"

# After those menus the console takes a line as typed, blank included.
xdotool windowactivate --sync "$host_console"
wait_until 5 is_active "$host_console" || fail "the console did not take the focus"
console_line "SAVE K1" "$work/run/data/basic/K1.COB" "SAVE K1 typed at the console wrote no K1.COB"
screenshot desktop_console_after_menus.png

# The BBS window and its menu-bar window never cover each other.
bbs_apart() {
  local bbs bar
  bbs=$(window_titled "$pid" "bbs window") && bar=$(window_titled "$pid" "Vorlash BBS 1.0") &&
    "$SCREEN_CHECK" apart "$bbs" "$bar" >"$work/check.txt"
}
bbs_apart || fault "$(cat "$work/check.txt") at start"

# A window with a close button closes from it (the console's and the graphics window's
# end the program).
"$SCREEN_CHECK" closable "$pid" --except "Vorlash BASIC" --except "Pause I" >"$work/check.txt" ||
  fault "$(grep FAIL "$work/check.txt")"
# BBSSHOW after the BBS window was closed brings it back, clear of its menu-bar window.
for _ in 1 2 3; do
  xdotool windowactivate --sync "$host_console"
  wait_until 5 is_active "$host_console" || true
  xdotool type --delay 40 "BBSSHOW"
  xdotool key Return
  wait_until 10 window_titled "$pid" "bbs window" >/dev/null && break
done
wait_until 5 bbs_apart || fault "$(cat "$work/check.txt") after BBSSHOW"
screenshot desktop_bbsshow.png

bye "$pid"
expect_run_ends
