#!/usr/bin/env bash
# EXTERNALVORLASH on a virtual display with a window manager, on a copy of the demo
# folder: every window on the screen and painted, every menu bar drawn with each menu
# opening with Alt and its letter and with a click and giving the keys back on Escape,
# the second console too; BYE at its console ends it.
source "$(dirname "$0")/desktop_lib.sh"

cp -a "$ROOT/demo" "$work/data"
start_program "$EXTERNALVORLASH" --data "$work/data"
console=$(window_up "$run_pid" "External Vorlash Project" 60)
wait_until 30 is_active "$console" || fail "the console does not have the focus"
check_program "$run_pid" external_start -- "SOURCE=fewra" "Vorlash MiDi=fc" "Drawing editor=f"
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
pass
