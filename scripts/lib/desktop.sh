# Sourced by scripts/run and the desktop tests: a virtual X display with a small window
# manager (openbox), so that windows get title bars, can be raised and moved, and are
# placed on the screen.
#
#   start_virtual_desktop [WIDTHxHEIGHTxDEPTH]  starts both and exports DISPLAY; with a
#                                               reason on stderr, returns 1 when the
#                                               display does not come up and 2 when the
#                                               window manager does not
#   stop_virtual_desktop                        ends them again

desktop_pids=()
desktop_dir=""

start_virtual_desktop() {
  local screen=${1:-1280x1024x24}
  command -v Xvfb >/dev/null || { echo "desktop: Xvfb is not installed" >&2; return 1; }
  command -v openbox >/dev/null || { echo "desktop: openbox is not installed" >&2; return 2; }
  desktop_dir=$(mktemp -d)
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$desktop_dir/display" \
    >"$desktop_dir/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  local n=""
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$desktop_dir/display")
    [ -n "$n" ] && break
    kill -0 "${desktop_pids[0]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$n" ]; then
    echo "desktop: Xvfb did not start: $(tail -n 3 "$desktop_dir/xvfb.log" | tr '\n' ' ')" >&2
    stop_virtual_desktop
    return 1
  fi
  export DISPLAY=":$n"
  # The window manager is ready once it has claimed the root window.
  openbox --sm-disable >"$desktop_dir/openbox.log" 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "desktop: the window manager did not start" >&2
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
