#!/usr/bin/env bash
# Idle cost: the 24-line host on the demo data, offscreen, no traffic, for SECONDS_IDLE
# (default 10); prints its CPU time as a share of one core, split into user and system
# time, with the wake-ups a second (context switches of all its threads) and the CPU
# time each wake-up costs. The heartbeat alone wakes the host 250 times a second, so the
# cost of one wake-up on the machine at hand sets most of the figure: the floor, a bare
# window with the same 4 ms timer (idle_floor, built beside the benchmarks), is measured
# at the same time and printed with it.
set -euo pipefail
source "$(dirname "$0")/host_and_floor.sh"
seconds=${SECONDS_IDLE:-10}
data=$work
cp -a "$root/demo/." "$data/"

switches() {  # pid: context switches of all its threads
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

measure() {  # name pid [file for the raw CPU ticks]
  local name=$1 pid=$2 raw=${3:-/dev/null} a b s0 s1
  sleep 2  # start-up is not idle time
  read -r -a a < "/proc/$pid/stat"
  s0=$(switches "$pid")
  sleep "$seconds"
  read -r -a b < "/proc/$pid/stat"
  s1=$(switches "$pid")
  kill "$pid" 2>/dev/null || true
  echo $((b[13] - a[13] + b[14] - a[14])) > "$raw"
  awk -v n="$name" -v u=$((b[13] - a[13])) -v k=$((b[14] - a[14])) -v w=$((s1 - s0)) \
      -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN {
       t = u + k
       printf "%s: %.2f%% of one core (%d ticks of 1/%d s in %d s: user %d, system %d)",
              n, 100 * t / hz / s, t, hz, s, u, k
       if (w > 0) printf "; %.0f wake-ups a second, %.0f us of CPU time each", w / s, 1e6 * t / hz / w
       printf "\n"
     }'
}

QT_QPA_PLATFORM=offscreen "$bin" --data "$data" >/dev/null 2>&1 &
host=$!
if [ -x "$floor" ]; then
  QT_QPA_PLATFORM=offscreen "$floor" >/dev/null 2>&1 &
  floorPid=$!
  measure "idle floor, a bare 4 ms timer" "$floorPid" "$data/.floorTicks" > "$data/.floor" &
fi
measure "idle cost" "$host" "$data/.hostTicks"
wait
if [ -f "$data/.floor" ]; then
  cat "$data/.floor"
  awk -v h="$(cat "$data/.hostTicks")" -v f="$(cat "$data/.floorTicks")" \
    'BEGIN { if (f > 0) printf "idle cost to its floor: ratio %.2f (goal at most 1.2)\n", h / f }'
fi
true
