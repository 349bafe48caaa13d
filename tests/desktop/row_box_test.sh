#!/usr/bin/env bash
# row_box_test.sh: VorlashBBS on a virtual display with its window manager, its local
# time (TZ) a few seconds before the minute of a schedule row. The row clears the
# program (NEW, whose box nobody is there to answer: none comes up), saves it and then
# waits in PLAY. Meanwhile the operator opens line 1's settings (Node > Node1), types x
# into "Com port" and presses OK: the "Invalid port number" box comes up, as it does
# when no row runs. BYE then ends the host, the row's music with it. Exit 77 (skipped)
# when no virtual display can start here.
source "$(dirname "$0")/desktop_lib.sh"
command -v xdotool >/dev/null || exit 77
unset VOR_ANSWER_DIALOGS_MS
caption="Vorlash BBS basic prompt"
cp -r "$ROOT/demo" "$work/data"
mkdir -p "$work/data/TIMER"

# start_before_row LEAD: the host, its clock set ahead of UTC so that the next minute of
# its local time begins LEAD seconds from now, with a row at that minute. in_time is 0
# when its schedule started only after that minute (a slow start): the row would never
# fire.
start_before_row() {
  local now ahead row
  now=$(date -u +%s)
  ahead=$(((60 - $1 - now % 60 + 60) % 60))
  row_at=$((now + ahead + $1))  # in the host's local time, read as UTC
  row=$(date -u -d "@$row_at" +%H:%M)
  printf '%s PROCESS NEW:SAVE ROW:PLAY "T60L1CDEFGAB"\r\n' "$row" >"$work/data/TIMER/TIMERFUN.INI"
  if [ "$own_display" = 1 ]; then
    QT_QPA_PLATFORM=xcb TZ="ROW-0:00:$ahead" "$VORLASHBBS" --data "$work/data" >"$work/run.log" 2>&1 &
    run_pid=$!
  else
    TZ="ROW-0:00:$ahead" start_program "$VORLASHBBS" --data "$work/data"
  fi
  started=$SECONDS
  # The console comes up once start-up, the schedule's start with it, is done.
  console=$(window_up "$run_pid" "$caption" 60)
  in_time=1
  [ $(($(date -u +%s) + ahead)) -lt "$row_at" ] || in_time=0
}
start_before_row 10
if [ "$in_time" = 0 ]; then
  # Started too slowly for the row: once more, with the time that start-up took.
  lead=$((SECONDS - started + 8))
  kill "$run_pid"
  wait "$run_pid" 2>/dev/null || true
  start_before_row "$lead"
  [ "$in_time" = 1 ] || fail "start-up took longer than ${lead}s, twice"
fi

# The host's windows the window manager shows, one a line.
windows() {
  local w
  for w in $(clients); do
    [ "$(pid_of "$w")" = "$run_pid" ] || continue
    xwininfo -id "$w" | grep -q 'Map State: IsViewable' || continue
    echo "$w"
  done | sort
}
# The row has saved its cleared program and waits in PLAY.
saved() { compgen -G "$work/data/[bB][aA][sS][iI][cC]/ROW*" >/dev/null; }
wait_until 40 saved || fail "the row did not run"
box_up "$run_pid" "$console" && fault "a box came up for the row's NEW"
windows >"$work/before"

# Node > Node1 from the console's keyboard: the second menu's first entry.
xdotool windowactivate --sync "$console"
wait_until 5 is_active "$console" || fail "the console did not take the focus"
xdotool key alt Down Right Return
dialog=$(window_up "$run_pid" "Communication Settings node1" 10)
xdotool windowactivate --sync "$dialog"
wait_until 5 is_active "$dialog" || fail "the settings dialog did not take the focus"
# The "Com port" box has the focus and OK is the default button.
xdotool key ctrl+a
xdotool type --delay 40 "x"
xdotool key Return
# The operator's box: a window of the host's that was not there before, in front.
new_box() { box_up "$run_pid" "$dialog" && ! grep -qx "$(active_window)" "$work/before"; }
wait_until 10 new_box || {
  screenshot row_box.png
  fail "no box after OK with x in \"Com port\" while the row plays (see $ARTIFACTS/row_box.png)"
}
screenshot row_box.png
xdotool key Return
wait_until 5 is_active "$dialog" || fail "the box did not close on Enter"
xdotool key Escape
bye "$run_pid" "$caption"
expect_ends "the host"
