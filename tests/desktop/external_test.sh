#!/usr/bin/env bash
# EXTERNALVORLASH on a virtual display with a window manager, on a copy of the demo
# folder: every window on the screen and painted, every menu bar drawn and opening from
# the keyboard; BYE at its console ends it.
source "$(dirname "$0")/desktop_lib.sh"

cp -a "$ROOT/demo" "$work/data"
start_program "$EXTERNALVORLASH" --data "$work/data"
console=$(window_up "$run_pid" "External Vorlash Project" 60)
wait_until 30 is_active "$console" || fail "the console does not have the focus"
check_program "$run_pid" external_start -- "SOURCE" "Vorlash MiDi" "Drawing editor"
bye "$run_pid" "External Vorlash Project"
pass
