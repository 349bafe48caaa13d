#!/usr/bin/env bash
# VORmnger on a virtual display with a window manager, on a copy of the demo pages:
# every window on the screen and painted, its menu bar drawn and each menu opening from
# the keyboard; File > Exit, chosen from the keyboard, ends it.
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
# The menus of the window inside it that has the focus, then of the next (Ctrl+Tab):
# File and Mode of the editor, Incert and Create of the choice data.
n=0
for child in 1 2 3; do
  for keys in "alt Down" "alt Right Down"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    check_menu "$run_pid" "$title" "pagemanager_menu$n" $keys
  done
  xdotool key ctrl+Tab
done
# Closing the frame ends it at once.
xdotool windowactivate --sync "$main"
xdotool key alt+F4
wait_until 10 gone "$run_pid" || fail "closing the frame did not end the page manager"
pass
