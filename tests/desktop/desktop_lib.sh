# Shared by the desktop tests: scripts/run started without a display (so on its virtual
# display with its window manager), and what a user sees of its windows there.
# Needs ROOT (the source tree), VORNODETERM, SCREEN_GRAB and ARTIFACTS in the environment.
set -euo pipefail

work=$(mktemp -d)
mkdir -p "$ARTIFACTS"
run_pid=""

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

finish() {
  # A run that is still there after a failure is ended, with its display.
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# wait_until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# is_active WINDOW: that window has the focus now (asked anew each time it is called).
is_active() { [ "$(active_window)" = "$1" ]; }

# gone PID: the process has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

# start_run [ARGS...]: scripts/run ARGS without a display; sets DISPLAY to its display.
# Exits 77 (skipped) only when no virtual display can start here.
start_run() {
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  SKIP_BUILD=1 VNC_PORT=none RUN_DIR="$work/run" VORNODETERM="$VORNODETERM" \
    "$ROOT/scripts/run" "$@" >"$work/run.log" 2>&1 &
  run_pid=$!
  if ! wait_until 30 grep -q "virtual display :" "$work/run.log"; then
    cat "$work/run.log" >&2
    if grep -q "desktop: Xvfb" "$work/run.log"; then
      echo "SKIP: no virtual X display can start here" >&2
      exit 77
    fi
    fail "scripts/run did not bring up its display"
  fi
  DISPLAY=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$work/run.log")
  export DISPLAY
}

# The managed windows, bottom to top.
clients() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p'; }
title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
pid_of() { xprop -id "$1" _NET_WM_PID | sed -n 's/.*= //p'; }

# x y width height of a window with its frame.
frame_box() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /  Width:/ {w = $NF} /  Height:/ {h = $NF}
    END {print x, y, w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# The first window of a process with exactly this title.
window_titled() {
  local w
  for w in $(clients); do
    if [ "$(title "$w")" = "$2" ] && [ "$(pid_of "$w")" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# Every window lies wholly on the screen, frame included.
expect_all_on_screen() {
  local sw sh w x y fw fh
  read -r sw sh < <(xwininfo -root | awk '/  Width:/ {w = $NF} /  Height:/ {h = $NF} END {print w, h}')
  for w in $(clients); do
    read -r x y fw fh < <(frame_box "$w")
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + fw)) -gt "$sw" ] || [ $((y + fh)) -gt "$sh" ]; then
      fail "window \"$(title "$w")\" at $x,$y size ${fw}x$fh is not wholly on the ${sw}x$sh screen"
    fi
  done
}

screenshot() { "$SCREEN_GRAB" "$ARTIFACTS/$1" || fail "no screenshot $1"; }

# bye PID [CAPTION]: types BYE into that host's console (captioned "Vorlash BASIC" unless
# told), as its operator would, and answers the closing message box with Enter.
bye() {
  local console
  console=$(window_titled "$1" "${2:-Vorlash BASIC}") || fail "no console window of $1"
  # shellcheck disable=SC2317
  box_up() {
    local a
    a=$(active_window)
    [ -n "$a" ] && [ "$a" != "$console" ] && [ "$(pid_of "$a")" = "$1" ]
  }
  # On a busy machine the keys can come before the console has the focus: then BYE is
  # typed again, as an operator would.
  local attempt
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$console"
    wait_until 5 is_active "$console" || true
    xdotool type --delay 40 "BYE"
    xdotool key Return
    wait_until 10 box_up "$1" && break
    [ "$attempt" = 3 ] && fail "no closing message box after BYE"
  done
  # Enter on the box ends the host; a key that came before the box could take it is
  # pressed again.
  local tries
  for tries in 1 2 3 4 5; do
    sleep 0.5
    box_up "$1" || return 0
    xdotool key Return
    wait_until 3 gone "$1" && return 0
  done
  fail "the host did not end from its closing message box"
}

# expect_run_ends: scripts/run ends by itself, with status 0, once its hosts have ended.
expect_run_ends() {
  wait_until 20 gone "$run_pid" || fail "scripts/run did not end after its hosts"
  local status=0
  wait "$run_pid" || status=$?
  [ "$status" = 0 ] || fail "scripts/run ended with $status"
  echo "PASS"
}
