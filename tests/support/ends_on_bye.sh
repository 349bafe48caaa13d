#!/usr/bin/env bash
# ends_on_bye.sh PROGRAM CONSOLE_CAPTION: starts the real program on a virtual display,
# types BYE at its console, presses Enter on the closing box, and expects the program to
# end by itself with status 0. Exit 77 (skipped) when no virtual display or key typer
# is installed.
set -u
bin=$1
caption=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77

data=$(mktemp -d)
xpid= rpid=
cleanup() {
  [ -n "$rpid" ] && kill -9 "$rpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

# Xvfb picks a free display number itself, so tests running side by side never share one.
dfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dfile" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$dfile" ] && break; sleep 0.1; done
disp=$(tr -dc '0-9' <"$dfile")
rm -f "$dfile"
[ -n "$disp" ] || { echo "the virtual display did not start"; exit 1; }
export DISPLAY=":$disp"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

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
