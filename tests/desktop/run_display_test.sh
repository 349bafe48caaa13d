#!/usr/bin/env bash
# scripts/run given a display it cannot reach (a stale DISPLAY, the socket of a Wayland
# compositor that is gone, xcb named with no DISPLAY) starts its own virtual
# display, and the host runs there to its end rather than refusing with its advice to
# use scripts/run. A VNC port another program listens on is said, and the script ends
# before it starts anything.
source "$(dirname "$0")/desktop_lib.sh"

holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; finish' EXIT

port_listens() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 40000))
    port_listens "$p" || { echo "$p"; return; }
  done
}

# A display number nobody answers on, and a Wayland socket nobody listens on.
n=199
while xdpyinfo -display ":$n" >/dev/null 2>&1; do n=$((n + 1)); done
dead_socket="$work/wayland-gone"
: >"$dead_socket"

# run_case WHAT VNC_PORT NAME=VALUE...: scripts/run with only that display given, the
# host ending after its texts (its closing box answers itself).
run_case() {
  local what=$1 port=$2 status=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
    SKIP_BUILD=1 VNC_PORT="$port" RUN_DIR="$work/run" VORNODETERM="$VORNODETERM" \
    VOR_ANSWER_DIALOGS_MS=50 "$ROOT/scripts/run" --exec "PRINT 5" --exec BYE \
    >"$work/out.log" 2>"$work/err.log" || status=$?
  skip_without_display "$work/err.log"
  if [ "$status" != 0 ] || ! grep -q "virtual display :" "$work/out.log" ||
    ! grep -q $'^5 \r$' "$work/out.log" || grep -q "scripts/run" "$work/err.log"; then
    cat "$work/out.log" "$work/err.log" >&2
    fail "$what: scripts/run did not run the host on its own display (status $status)"
  fi
}

vnc=$(free_port)
run_case "DISPLAY=:$n" "$vnc" DISPLAY=":$n"
grep -q "the display given (DISPLAY=:$n) cannot be reached" "$work/out.log" ||
  fail "DISPLAY=:$n: scripts/run did not say the display cannot be reached"
grep -q "connect a VNC viewer to 127.0.0.1:$vnc" "$work/out.log" ||
  fail "scripts/run did not offer its VNC server on 127.0.0.1:$vnc"
# Wayland's compositor gone, and X named without a DISPLAY.
run_case "a dead WAYLAND_DISPLAY, then X" none WAYLAND_DISPLAY="$dead_socket" \
  "QT_QPA_PLATFORM=wayland;xcb"

# The VNC port taken on the loopback address.
taken=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
  taken=$(free_port)
  socat "TCP-LISTEN:$taken,bind=127.0.0.1,reuseaddr,fork" SYSTEM:true 2>/dev/null &
  holder=$!
  wait_until 10 port_listens "$taken" && break
  kill "$holder" 2>/dev/null || true
  holder=""
done
[ -n "$holder" ] || fail "no port could be held for the VNC case"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE SKIP_BUILD=1 \
  VNC_PORT="$taken" RUN_DIR="$work/run" VORNODETERM="$VORNODETERM" "$ROOT/scripts/run" \
  >"$work/out.log" 2>"$work/err.log" || status=$?
if [ "$status" = 0 ] || [ "$(wc -l <"$work/err.log")" != 1 ] ||
  ! grep -q "127.0.0.1:$taken" "$work/err.log" || grep -q "virtual display" "$work/out.log"; then
  cat "$work/out.log" "$work/err.log" >&2
  fail "a taken VNC port: scripts/run went on (status $status)"
fi
echo "scripts/run: every display case holds"
