#!/usr/bin/env bash
# EXTERNALVORLASH on a virtual display with a window manager, on a copy of the demo
# folder, started beside a running host as its operator would: its windows leave the
# host's console to be seen; every window on the screen and painted, every menu bar
# drawn with each menu opening with Alt and its letter and with a click and giving the
# keys back on Escape, the second console too; BYE at its console ends it, and then the
# host.
source "$(dirname "$0")/desktop_lib.sh"

cp -a "$ROOT/demo" "$work/data"
# A screen with room for the host's console and the runner's windows side by side.
screen=1680x1050x24
start_program "$VORNODETERM" --data "$work/data"
host=$run_pid
trap 'kill "$host" 2>/dev/null || true; finish' EXIT
host_console=$(window_up "$host" "Vorlash BASIC" 60)
wait_until 30 is_active "$host_console" || fail "the host's console does not have the focus"
QT_QPA_PLATFORM=xcb "$EXTERNALVORLASH" --data "$work/data" >"$work/runner.log" 2>&1 &
run_pid=$!
console=$(window_up "$run_pid" "External Vorlash Project" 60)
wait_until 30 is_active "$console" || fail "the console does not have the focus"
check_program "$run_pid" external_start -- "SOURCE=fewra" "Vorlash MiDi=fc" "Drawing editor=f"
screenshot external_beside_host.png
"$SCREEN_CHECK" uncovered "$host_console" "$run_pid" >"$work/check.txt" ||
  fault "the runner covers the host's console: $(grep FAIL "$work/check.txt")"
# PROMPT2 typed at the console brings up the second console, on the screen and painted
# with the others (typed again if a busy machine lost the keys).
prompt2="Prompt Two (prompt2)"
for _ in 1 2 3; do
  xdotool windowactivate --sync "$console" 2>/dev/null || true
  xdotool type --delay 40 "PROMPT2"
  xdotool key Return
  wait_until 10 window_titled "$run_pid" "$prompt2" && break
done
window_up "$run_pid" "$prompt2" 1 >/dev/null
check_windows "$run_pid" external_prompt2
bye "$run_pid" "External Vorlash Project"
bye "$host"
pass
