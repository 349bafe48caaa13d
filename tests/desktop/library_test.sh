#!/usr/bin/env bash
# The library's windows through a client (vorlash-callproc reading its texts from
# standard input) on a virtual display with a window manager: every window the library
# shows is on the screen and painted, every menu bar drawn with each menu opening with
# Alt and its letter and with a click and giving the keys back on Escape; the client
# ends at the end of its input, and the windows with it.
source "$(dirname "$0")/desktop_lib.sh"

cp -a "$ROOT/demo" "$work/data"
mkfifo "$work/in"
start_program bash -c 'f=$1 && shift && exec "$0" "$@" <"$f"' "$VORLASH_CALLPROC" "$work/in" \
  --data "$work/data"
exec 3>"$work/in"  # the client's input, open until the test ends it
console=$(window_up "$run_pid" "VorlashBBS" 60)
# A text through the client, as its user would type it.
echo "LET A=42:PRINT A" >&3
wait_until 20 grep -q "^42" "$work/run.log" || { cat "$work/run.log" >&2; fail "the client did not answer PRINT A"; }
check_program "$run_pid" library_start -- "SOURCE=fewra" "Vorlash MiDi=fc" "Drawing editor=f" \
  "Com Port Terminal (main Terminal #1)=fcpt" "BBS Chat window=s" "Node_List_VorlashBBS=nvrt"
exec 3>&-
wait_until 10 gone "$run_pid" || fail "the client did not end at the end of its input"
pass
