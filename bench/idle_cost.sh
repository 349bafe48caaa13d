#!/usr/bin/env bash
# Idle cost: the 24-line host on the demo data, offscreen, no traffic; prints its CPU time
# as a share of one core, with the wake-ups a second (times its threads went to sleep by
# themselves) and the CPU time each wake-up costs. The heartbeat alone wakes the host
# 250 times a second, so the cost of one wake-up on the machine at hand sets most of the
# figure: the floor, a bare window with the same 4 ms timer (idle_floor, built beside the
# benchmarks), is measured at the same time, on the same core, and printed with it.
#
# CPU time is read in nanoseconds (/proc/PID/task/*/schedstat). ROUNDS rounds (default 3)
# of SECONDS_IDLE seconds (default 10) each, on different cores: a virtual machine's cores
# can differ in what a wake-up costs, and both programs share each round's core so they
# meet the same. The ratio printed last is the median of the rounds' ratios.
set -euo pipefail
source "$(dirname "$0")/host_and_floor.sh"
seconds=${SECONDS_IDLE:-10}
rounds=${ROUNDS:-3}
cores=$(nproc)
cp -a "$root/demo/." "$work/"

cpu_and_sleeps() {  # pid: nanoseconds on a CPU and voluntary sleeps, all its threads
  local ns sleeps
  ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }')
  sleeps=$(cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }')
  echo "$ns $sleeps"
}

measure() {  # name pid file: prints the figures, writes the nanoseconds to file
  local name=$1 pid=$2 file=$3 n0 s0 n1 s1
  sleep 2  # start-up is not idle time
  read -r n0 s0 < <(cpu_and_sleeps "$pid")
  sleep "$seconds"
  read -r n1 s1 < <(cpu_and_sleeps "$pid")
  kill "$pid" 2>/dev/null || true
  echo $((n1 - n0)) > "$file"
  awk -v n="$name" -v ns=$((n1 - n0)) -v w=$((s1 - s0)) -v s="$seconds" \
    'BEGIN {
       printf "%s: %.2f%% of one core", n, 100 * ns / 1e9 / s
       if (w > 0) printf ", %.0f wake-ups a second, %.1f us of CPU time each", w / s, ns / 1e3 / w
       printf "\n"
     }'
}

ratios=()
for round in $(seq "$rounds"); do
  core=$(( (round * 3) % cores ))
  echo "round $round (core $core):"
  taskset -c "$core" env QT_QPA_PLATFORM=offscreen "$bin" --data "$work" >/dev/null 2>&1 &
  host=$!
  if [ -x "$floor" ]; then
    taskset -c "$core" env QT_QPA_PLATFORM=offscreen "$floor" >/dev/null 2>&1 &
    floorPid=$!
    measure "  idle floor, a bare 4 ms timer" "$floorPid" "$work/.floorNs" > "$work/.floor" &
  fi
  measure "  idle cost" "$host" "$work/.hostNs"
  wait
  [ -f "$work/.floor" ] || continue
  cat "$work/.floor"
  ratios+=("$(awk -v h="$(cat "$work/.hostNs")" -v f="$(cat "$work/.floorNs")" \
    'BEGIN { if (f > 0) printf "%.2f", h / f; else print "0" }')")
  echo "  ratio ${ratios[-1]}"
done
if [ "${#ratios[@]}" -gt 0 ]; then
  printf '%s\n' "${ratios[@]}" | sort -n |
    awk '{ r[NR] = $1 } END { printf "idle cost to its floor: ratio %.2f, the median of %d rounds (goal at most 1.2)\n", r[int((NR + 1) / 2)], NR }'
fi
