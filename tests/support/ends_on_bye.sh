#!/usr/bin/env bash
# ends_on_bye.sh PROGRAM CONSOLE_CAPTION: starts the real program on a virtual display,
# types BYE at its console, presses Enter on the closing box, and expects the program to
# end by itself with status 0. Exit 77 (skipped) when no virtual display or key typer
# is installed.
set -u
bin=$1
caption=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77

source "$(dirname "$0")/../../scripts/lib/desktop.sh"
data=$(mktemp -d)
rpid=
cleanup() {
  [ -n "$rpid" ] && kill -9 "$rpid" 2>/dev/null
  stop_virtual_desktop
  rm -rf "$data"
}
trap cleanup EXIT

# A display of its own, with no window manager: Xvfb picks a free display number itself,
# so tests running side by side never share one.
start_virtual_display || { echo "the virtual display did not start"; exit 1; }

QT_QPA_PLATFORM=xcb "$bin" --data "$data" &
rpid=$!

wid=
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 "$rpid" 2>/dev/null || { echo "the program ended before its console showed"; exit 1; }
  sleep 0.1
done
[ -n "$wid" ] || { echo "the console window never showed"; exit 1; }
# Types BYE at the console, again while the console still holds the focus (a busy
# machine may drop keys sent before the console takes them). Once the closing box
# " closing all nodes ." has taken the focus, Enter presses its OK.
xdotool windowfocus --sync "$wid" 2>/dev/null
n=0
for _ in $(seq 120); do
  kill -0 "$rpid" 2>/dev/null || break
  if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; then
    if [ $((n % 10)) -eq 0 ]; then
      xdotool type --delay 40 "BYE"
      xdotool key Return
    fi
    n=$((n + 1))
  else
    xdotool key Return
  fi
  sleep 0.3
done
for _ in $(seq 20); do kill -0 "$rpid" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$rpid" 2>/dev/null; then echo "the program did not end after BYE and OK"; exit 1; fi
wait "$rpid"
status=$?
rpid=
[ "$status" -eq 0 ] || { echo "the program ended with status $status"; exit 1; }
echo "the program ended after BYE"
