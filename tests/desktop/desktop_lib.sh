# Shared by the desktop tests: a program started on a virtual display with a window
# manager (by scripts/run without a display, or here), and what a user sees of its
# windows there. Needs ROOT (the source tree), SCREEN_CHECK and ARTIFACTS in the
# environment, and the program's binary (VORNODETERM, ...).
set -euo pipefail
# shellcheck source=../../scripts/lib/desktop.sh
source "$ROOT/scripts/lib/desktop.sh"

work=$(mktemp -d)
mkdir -p "$ARTIFACTS"
run_pid=""
own_display=0

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A fault a user would see that does not stop the test: it goes on, and fails at its end.
faults=0
fault() {
  echo "FAIL: $*" >&2
  faults=$((faults + 1))
}

finish() {
  # A run that is still there after a failure is ended, with its display.
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  [ "$own_display" = 1 ] && stop_virtual_desktop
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

# skip_without_display LOG: exits 77 (skipped) when LOG says no virtual display can start.
skip_without_display() {
  if grep -q "desktop: Xvfb" "$1"; then
    echo "SKIP: no virtual X display can start here" >&2
    exit 77
  fi
}

# start_run [ARGS...]: scripts/run ARGS without a display; sets DISPLAY to its display.
start_run() {
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  SKIP_BUILD=1 VNC_PORT=none RUN_DIR="$work/run" VORNODETERM="$VORNODETERM" \
    VORLASHBBS="${VORLASHBBS:-}" "$ROOT/scripts/run" "$@" >"$work/run.log" 2>&1 &
  run_pid=$!
  # The display's own start is bounded by time in scripts/run; here only its end counts.
  until grep -q "virtual display :" "$work/run.log"; do
    if gone "$run_pid"; then
      cat "$work/run.log" >&2
      skip_without_display "$work/run.log"
      fail "scripts/run did not bring up its display"
    fi
    sleep 0.2
  done
  DISPLAY=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$work/run.log")
  export DISPLAY
}

# own_desktop: a virtual display with its window manager of the test's own (of the size
# $screen names, WIDTHxHEIGHTxDEPTH, when set); sets DISPLAY.
own_desktop() {
  unset DISPLAY WAYLAND_DISPLAY
  # shellcheck disable=SC2086
  start_virtual_desktop ${screen:-} 2>"$work/desktop.log" || {
    cat "$work/desktop.log" >&2
    skip_without_display "$work/desktop.log"
    fail "the virtual display did not come up"
  }
  own_display=1
}

# start_program BINARY ARGS...: a virtual display of the test's own, and the program on
# it; sets run_pid.
start_program() {
  own_desktop
  QT_QPA_PLATFORM=xcb "$@" >"$work/run.log" 2>&1 &
  run_pid=$!
}

# window_up PID TITLE SECONDS: waits for the process's window of that title; prints it.
window_up() {
  local end=$((SECONDS + $3)) w
  until w=$(window_titled "$1" "$2"); do
    [ "$SECONDS" -lt "$end" ] && ! gone "$1" || {
      cat "$work/run.log" >&2
      fail "no window \"$2\" came up"
    }
    sleep 0.2
  done
  echo "$w"
}

# The managed windows, bottom to top.
clients() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p'; }
title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
pid_of() { xprop -id "$1" _NET_WM_PID | sed -n 's/.*= //p'; }

# The first window of a process with exactly this title.
window_titled() { "$SCREEN_CHECK" find "$1" "$2"; }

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

screenshot() { "$SCREEN_CHECK" shot "$ARTIFACTS/$1" || fail "no screenshot $1"; }

# check_windows PID NAME [--band TITLE,top|bottom,ROWS]...: every window the process
# shows is wholly on the screen and painted (each band of a window too); the screen is
# kept as NAME.png and each window as NAME-TITLE.png.
check_windows() {
  local pid=$1 name=$2
  shift 2
  screenshot "$name.png"
  "$SCREEN_CHECK" windows "$pid" "$ARTIFACTS/$name" "$@" >"$work/check.txt" || {
    grep FAIL "$work/check.txt" >&2
    fault "the windows of $pid are not all right on the screen (see $ARTIFACTS/$name*.png)"
  }
}

# keys_back PID WHAT: after a menu closed, the keys are the window's own again: Down,
# which a menu bar that kept them takes to open its menu again, opens nothing.
keys_back() {
  xdotool key Down
  "$SCREEN_CHECK" stays-closed "$1" 200 >/dev/null && return 0
  fault "$2, then Escape: the menu bar kept the keys (Down opened a menu)"
  xdotool key Escape
}

# escape_closes PID WHAT: Escape closes the open menu.
escape_closes() {
  local tries
  for tries in 1 2 3; do
    xdotool key Escape
    "$SCREEN_CHECK" no-popups "$1" >/dev/null && return 0
    [ "$tries" = 1 ] && fault "$2: Escape did not close the menu"
  done
  fail "$2: the menu stays open"
}

# check_menu_keys PID TITLE LETTERS NAME: in that window each menu with entries opens
# with Alt and its letter (LETTERS, in the bar's order, so each opens right of the one
# before), and closes on Escape; the first is drawn (kept as NAME-popup.png, the screen
# as NAME.png) and opens with a click on its title too. After Escape the keys are the
# window's again (keys_back), however the menu was opened.
check_menu_keys() {
  local pid=$1 title=$2 letters=$3 name=$4 window at x y last=-1 first="" i letter
  window=$(window_titled "$pid" "$title") || { fault "no window \"$title\" for its menus"; return 0; }
  xdotool windowactivate --sync "$window"
  wait_until 5 is_active "$window" || fail "\"$title\" did not take the focus"
  for ((i = 0; i < ${#letters}; i++)); do
    letter=${letters:i:1}
    xdotool key "alt+$letter"
    if ! at=$("$SCREEN_CHECK" popup-at "$pid"); then
      screenshot "$name.png"
      fault "Alt+$letter opened no menu in \"$title\" (see $ARTIFACTS/$name.png)"
      continue
    fi
    read -r x y <<<"$at"
    [ "$x" -gt "$last" ] || fault "Alt+$letter in \"$title\" opened a menu left of the one before"
    last=$x
    if [ -z "$first" ]; then
      first="$x $y"
      "$SCREEN_CHECK" popups "$pid" "$ARTIFACTS/$name" >"$work/check.txt" || {
        grep FAIL "$work/check.txt" >&2
        fault "the menu Alt+$letter opened in \"$title\" is not drawn (see $ARTIFACTS/$name-popup.png)"
      }
      screenshot "$name.png"
    fi
    escape_closes "$pid" "Alt+$letter in \"$title\""
  done
  [ -n "$first" ] || return 0
  keys_back "$pid" "Alt+${letters:${#letters}-1} in \"$title\""
  read -r x y <<<"$first"
  xdotool mousemove $((x + 8)) $((y - 8)) click 1
  if "$SCREEN_CHECK" popup-at "$pid" >/dev/null; then
    escape_closes "$pid" "a click on the first menu of \"$title\""
    keys_back "$pid" "a click on the first menu of \"$title\""
  else
    fault "a click on the first menu's title opened no menu in \"$title\""
  fi
}

# console_line LINE FILE WHAT: LINE and Enter typed into the active console, until FILE,
# which the line writes, is there. The console keeps one key waiting for its next tick,
# so a key that a busy machine delivers together with the next is lost: then the line is
# typed again (three times at most, each bounded by its own wait); a fault (WHAT) when
# it never ran.
console_line() {
  local attempt
  for attempt in 1 2 3; do
    xdotool type --delay 100 "$1"
    xdotool key Return
    wait_until 5 test -f "$2" && return 0
  done
  fault "$3"
}

# box_up PID CONSOLE: the active window is one of the process's other than its console.
box_up() {
  local a
  a=$(active_window)
  [ -n "$a" ] && [ "$a" != "$2" ] && [ "$(pid_of "$a")" = "$1" ]
}

# bye PID [CONSOLE_TITLE]: types BYE into that program's console, as its operator would,
# and answers the closing message box with Enter.
bye() {
  local console
  console=$(window_titled "$1" "${2:-Vorlash BASIC}") || fail "no console window of $1"
  # On a busy machine the keys can come before the console has the focus: then BYE is
  # typed again, as an operator would.
  local attempt
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$console"
    wait_until 5 is_active "$console" || true
    xdotool type --delay 40 "BYE"
    xdotool key Return
    wait_until 10 box_up "$1" "$console" && break
    [ "$attempt" = 3 ] && fail "no closing message box after BYE"
  done
  close_box "$1" "$console"
}

# close_box PID CONSOLE: the program's closing message box (the active window that is
# not its console) is answered with Enter, and the program ends.
close_box() {
  local console=$2
  # Enter on the box ends the program; a key that came before the box could take it is
  # pressed again.
  local tries box
  for tries in 1 2 3 4 5; do
    wait_until 3 box_up "$1" "$console" || { wait_until 10 gone "$1" && return 0; }
    box=$(active_window)
    if [ "$tries" = 1 ] && ! "$SCREEN_CHECK" title-fits "$box" >"$work/check.txt"; then
      grep FAIL "$work/check.txt" >&2
      screenshot "box_title_$1.png"
      fault "the closing box \"$(title "$box")\" is too narrow for its title"
    fi
    xdotool key Return
    wait_until 3 gone "$1" && return 0
  done
  "$SCREEN_CHECK" shot "$ARTIFACTS/box_stays_$1.png" >/dev/null 2>&1 || true
  fail "the program did not end from its closing message box: \"$(title "$(active_window)")\" of $(pid_of "$(active_window)") has the focus (see $ARTIFACTS/box_stays_$1.png)"
}

# check_start PID NAME ARGS...: the program's windows at start (check_windows NAME ARGS),
# once it has shown them all: when no new window came up for a second.
check_start() {
  local pid=$1 name=$2 count=-1 now
  shift 2
  local end=$((SECONDS + 30)) still=0
  while [ "$SECONDS" -lt "$end" ] && [ "$still" -lt 5 ]; do
    now=$(for w in $(clients); do [ "$(pid_of "$w")" = "$pid" ] && echo "$w"; done | wc -l)
    if [ "$now" = "$count" ]; then still=$((still + 1)); else still=0 count=$now; fi
    sleep 0.2
  done
  check_windows "$pid" "$name" "$@"
}

# check_program PID NAME [--band ...]... [--] MENU_WINDOW=LETTERS...: the program's
# windows at start (check_start), and in each window named the menu bar drawn (its top
# rows) and its menus opening and closing from the keyboard and the mouse
# (check_menu_keys with the letters of its menus that have entries), kept as
# NAME_menuN.png.
check_program() {
  local pid=$1 name=$2 args=() menu i=0
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1") && shift; done
  [ $# -gt 0 ] && shift
  for menu in "$@"; do args+=(--band "${menu%=*},top,18"); done
  check_start "$pid" "$name" "${args[@]}"
  for menu in "$@"; do
    i=$((i + 1))
    check_menu_keys "$pid" "${menu%=*}" "${menu##*=}" "${name}_menu$i"
  done
}

# expect_run_ends: scripts/run ends by itself, with status 0, once its hosts have ended.
expect_run_ends() { expect_ends "scripts/run"; }

# expect_ends WHAT: the process run_pid names (WHAT) ends within 20 s with status 0;
# then the test passes unless a fault was seen on the way.
expect_ends() {
  wait_until 20 gone "$run_pid" || fail "$1 did not end"
  local status=0
  wait "$run_pid" || status=$?
  run_pid=""
  [ "$status" = 0 ] || fail "$1 ended with status $status"
  pass
}

# pass: the end of a test; it fails when a fault was seen on the way.
pass() {
  [ "$faults" = 0 ] || fail "$faults of the checks above failed"
  echo "PASS"
}
