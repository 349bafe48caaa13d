#!/usr/bin/env bash
# VORmnger on a virtual display with a window manager, on a copy of the demo pages:
# every window on the screen and painted, its menu bar drawn and each menu opening with
# Alt and its letter and with a click, giving the keys back on Escape; closing the frame
# ends it.
source "$(dirname "$0")/desktop_lib.sh"

cp -a "$ROOT/demo" "$work/data"
start_program "$VORMNGER" --data "$work/data"
wait_until 60 eval '[ -n "$(for w in $(clients); do [ "$(pid_of "$w")" = "$run_pid" ] && echo "$w"; done)" ]' ||
  { cat "$work/run.log" >&2; fail "the page manager showed no window"; }
check_start "$run_pid" pagemanager_start
main=$(active_window)
[ "$(pid_of "$main")" = "$run_pid" ] || fail "the page manager does not have the focus"
title=$(title "$main")
check_windows "$run_pid" pagemanager_menubar --title "$title" --band "$title,top,18"
# The menus of the window inside it that is active (the editor: File and Mode), then of
# the choice data (Incert and Create) once a click on its title bar (it stands at the
# frame's top, 500 pixels in) made it the active one: a window's menu letters are its
# own while it is active.
check_menu_keys "$run_pid" "$title" fm pagemanager_menu1
xdotool mousemove --window "$main" 700 8 click 1
check_menu_keys "$run_pid" "$title" ic pagemanager_menu2
# Closing the frame ends it at once.
xdotool windowactivate --sync "$main"
xdotool key alt+F4
wait_until 10 gone "$run_pid" || fail "closing the frame did not end the page manager"
pass
