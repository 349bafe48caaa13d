# Sourced by scripts/run and the desktop tests: a virtual X display with a small window
# manager (openbox), so that windows get title bars, can be raised and moved, and are
# placed on the screen.
#
#   start_virtual_display [WIDTHxHEIGHTxDEPTH]  starts the display alone and exports
#                                               DISPLAY; returns 1, with a reason on
#                                               stderr, when it does not come up
#   start_virtual_desktop [WIDTHxHEIGHTxDEPTH]  starts both and exports DISPLAY; with a
#                                               reason on stderr, returns 1 when the
#                                               display does not come up and 2 when the
#                                               window manager does not
#   stop_virtual_desktop                        ends them again
#   keep_sides SIDE_WIDTH PID...                keeps each process's windows on a side
#                                               of its own (run it in the background)
#   frame_box WINDOW                            x y width height, frame included

desktop_pids=()
desktop_dir=""

start_virtual_display() {
  local screen=${1:-1280x1024x24}
  command -v Xvfb >/dev/null || { echo "desktop: Xvfb is not installed" >&2; return 1; }
  desktop_dir=$(mktemp -d)
  # Xvfb picks a free display itself and writes its number; the display is ready once a
  # client connects. The file is made here, before the background job opens it, so that
  # it can be read at once.
  # A black screen behind the windows: a window that never paints shows as one colour.
  # It never resets: by default an X server resets when its last client leaves, and a
  # client connecting meanwhile (the window manager after the readiness check, a program
  # after a test's look at the screen) is refused.
  : >"$desktop_dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -br -noreset -nolisten tcp \
    3>"$desktop_dir/display" >"$desktop_dir/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  # A busy machine may take a while: the waits are bounded by time, not by a count.
  local n="" end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    n=$(tr -dc 0-9 <"$desktop_dir/display" || true)
    [ -n "$n" ] && break
    kill -0 "${desktop_pids[0]}" 2>/dev/null || break
    sleep 0.1
  done
  while [ -n "$n" ] && [ "$SECONDS" -lt "$end" ]; do
    xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    kill -0 "${desktop_pids[0]}" 2>/dev/null || n=""
    sleep 0.1
  done
  if [ -z "$n" ] || [ "$SECONDS" -ge "$end" ]; then
    echo "desktop: Xvfb did not start: $(tail -n 3 "$desktop_dir/xvfb.log" | tr '\n' ' ')" >&2
    stop_virtual_desktop
    return 1
  fi
  export DISPLAY=":$n"
}

start_virtual_desktop() {
  command -v openbox >/dev/null || { echo "desktop: openbox is not installed" >&2; return 2; }
  start_virtual_display "$@" || return 1
  # The window manager is ready once it has claimed the root window.
  openbox --sm-disable >"$desktop_dir/openbox.log" 2>&1 &
  desktop_pids+=($!)
  local end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ] && kill -0 "${desktop_pids[1]}" 2>/dev/null; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "desktop: the window manager did not start: $(tail -n 3 "$desktop_dir/openbox.log" | tr '\n' ' ')" >&2
  stop_virtual_desktop
  return 2
}

stop_virtual_desktop() {
  local i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    kill "${desktop_pids[$i]}" 2>/dev/null || true
    wait "${desktop_pids[$i]}" 2>/dev/null || true
  done
  desktop_pids=()
  [ -n "$desktop_dir" ] && rm -rf "$desktop_dir"
  desktop_dir=""
}

# x y width height of a managed window with its frame.
frame_box() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /  Width:/ {w = $NF} /  Height:/ {h = $NF}
    END {print x, y, w, h}')
  [ -n "$h" ] || return 1
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# move_frame WINDOW X Y: puts the window's frame's top left corner at X,Y. A window of
# static gravity is placed by its own top left corner, inside the frame.
move_frame() {
  local x=$2 y=$3 l t
  if xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | grep -q 'window gravity: Static'; then
    read -r l _ t _ < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    x=$((x + ${l:-0}))
    y=$((y + ${t:-0}))
  fi
  xdotool windowmove "$1" "$x" "$y" 2>/dev/null || true
}

# keep_sides SIDE_WIDTH PID...: the screen is cut into sides SIDE_WIDTH pixels wide, the
# first process's windows go on the first side, the next's on the second, and so on.
# Each window is moved once, when it first shows, to the same place on its own side
# (the programs place their windows for one screen of that width). Ends when the
# processes have ended.
keep_sides() {
  local width=$1
  shift
  local -A seen=()
  local w p pid side i x y fw nx
  while :; do
    p=""
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && p=$pid; done
    [ -n "$p" ] || return 0
    for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
      [ -n "${seen[$w]:-}" ] && continue
      seen[$w]=1
      p=$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.*= //p')
      side=""
      i=0
      for pid in "$@"; do
        [ "$pid" = "$p" ] && side=$i
        i=$((i + 1))
      done
      [ -n "$side" ] || continue
      read -r x y fw _ < <(frame_box "$w") || continue
      nx=$((side * width + x % width))
      [ $((nx + fw)) -le $(((side + 1) * width)) ] || nx=$(((side + 1) * width - fw))
      [ "$nx" -ge $((side * width)) ] || nx=$((side * width))
      [ "$nx" = "$x" ] || move_frame "$w" "$nx" "$y"
    done
    sleep 0.2
  done
}
