#!/usr/bin/env bash
# Idle cost: a host on the demo data with no traffic, on a virtual X display with a
# window manager (openbox), as on an operator's desktop; prints its CPU time as a share
# of one core, with the wake-ups a second (times its threads went to sleep by
# themselves) and the CPU time each wake-up costs. The heartbeat alone would wake the
# host 250 times a second, so the cost of one wake-up on the machine at hand sets most of
# the figure: the floor, a bare window with the same 4 ms timer (idle_floor, built beside
# the benchmarks), is measured at the same time, on the same core and the same display,
# and printed with it.
#
# The cases: the 24-line host with no port open, with 1, 8 and 24 open ports whose
# callers say nothing (pseudo-terminals held by pty_pairs), and VorlashBBS with no line
# and with its two lines open. An open port that has nothing to move should cost nothing:
# the same wake-ups a second as no port.
#
# CPU time is read in nanoseconds (/proc/PID/task/*/schedstat). ROUNDS rounds (default 3)
# of SECONDS_IDLE seconds (default 10) each per case, on different cores of those the
# run may use (taskset on the script chooses them): a virtual machine's cores can differ
# in what a wake-up costs, and both programs share each round's core so they meet the
# same. A case's ratio is the median of its rounds'.
# Without Xvfb or openbox the programs run offscreen, and the line says so.
set -euo pipefail
source "$(dirname "$0")/host_and_floor.sh"
seconds=${SECONDS_IDLE:-10}
rounds=${ROUNDS:-3}
host21=${HOST21:-$root/build/host21/VorlashBBS}
pty_pairs=${PTY_PAIRS:-$root/build/bench/pty_pairs}
# The cores this run may use (taskset on the script picks them), each as a number.
cores=()
IFS=, read -ra ranges < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
for r in "${ranges[@]}"; do
  for ((c = ${r%-*}; c <= ${r#*-}; c++)); do cores+=("$c"); done
done

# shellcheck source=../scripts/lib/desktop.sh
source "$root/scripts/lib/desktop.sh"
platform=xcb
ptys_pid=""
cleanup() {
  [ -n "$ptys_pid" ] && kill "$ptys_pid" 2>/dev/null || true
  stop_virtual_desktop
  rm -rf "$work"
}
trap cleanup EXIT
if ! start_virtual_desktop 1280x1024x24 2>"$work/desktop.log"; then
  echo "idle cost: no virtual desktop ($(cat "$work/desktop.log")): offscreen instead"
  platform=offscreen
fi

cpu_and_sleeps() {  # pid: nanoseconds on a CPU and voluntary sleeps, all its threads
  local ns sleeps
  ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }')
  sleeps=$(cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }')
  echo "$ns $sleeps"
}

measure() {  # pid file: writes "nanoseconds wake-ups" over the measured seconds to file
  local pid=$1 file=$2 n0 s0 n1 s1
  read -r n0 s0 < <(cpu_and_sleeps "$pid")
  sleep "$seconds"
  read -r n1 s1 < <(cpu_and_sleeps "$pid")
  kill "$pid" 2>/dev/null || true
  echo "$((n1 - n0)) $((s1 - s0))" > "$file"
}

figures() {  # name file: the share of a core, wake-ups a second and the cost of each
  local ns w
  read -r ns w < "$2"
  awk -v n="$1" -v ns="$ns" -v w="$w" -v s="$seconds" 'BEGIN {
    printf "    %s: %.2f%% of one core, %.0f wake-ups a second", n, 100 * ns / 1e9 / s, w / s
    if (w > 0) printf ", %.1f us of CPU time each", ns / 1e3 / w
    printf "\n"
  }'
}

# A data folder whose COM1..COMn are the held pseudo-terminals, terminal n (line n in
# VorlashBBS) on COMn.
board() {  # program ports: prints the folder
  local program=$1 ports=$2 dir="$work/board-$1-$2" n
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -a "$root/demo/." "$dir/"
  : > "$dir/comports.ini"
  : > "$dir/PORTSETUP.INI"
  for ((n = 1; n <= ports; n++)); do
    printf 'COM%d=%s\n' "$n" "$(sed -n "${n}p" "$work/ptys")" >> "$dir/comports.ini"
    if [ "$program" = host21 ]; then
      if [ "$n" = 1 ]; then printf 'VBTERM 1\r\n' >> "$dir/PORTSETUP.INI"
      else printf 'NODE%d %d\r\n' "$n" "$n" >> "$dir/PORTSETUP.INI"; fi
    else
      printf ' %d %d\r\n\r\n' "$n" "$n" >> "$dir/PORTSETUP.INI"
    fi
  done
  echo "$dir"
}

one_case() {  # label program ports
  local label=$1 program=$2 ports=$3 exe=$bin round core data args n host floorPid measuring open ratios=()
  [ "$program" = host21 ] && exe=$host21
  if [ ! -x "$exe" ]; then
    echo "$label: $exe is not built"
    return
  fi
  data=$(board "$program" "$ports")
  args=(--data "$data")
  for ((n = 1; n <= ports; n++)); do args+=(--open "$n"); done
  echo "$label:"
  for round in $(seq "$rounds"); do
    core=${cores[$(( (round * 3) % ${#cores[@]} ))]}
    taskset -c "$core" env QT_QPA_PLATFORM=$platform "$exe" "${args[@]}" >/dev/null 2>"$work/host.err" &
    host=$!
    taskset -c "$core" env QT_QPA_PLATFORM=$platform "$floor" >/dev/null 2>&1 &
    floorPid=$!
    sleep 3  # start-up is not idle time
    open=$(find /proc/"$host"/fd -lname '/dev/pts/*' 2>/dev/null | wc -l)
    if [ "$open" -lt "$ports" ]; then
      kill "$host" "$floorPid" 2>/dev/null || true
      wait "$host" "$floorPid" 2>/dev/null || true
      echo "  $open of $ports ports opened: $(head -n 3 "$work/host.err")"
      return
    fi
    measure "$floorPid" "$work/.floor" &
    measuring=$!
    measure "$host" "$work/.host"
    wait "$measuring" "$host" "$floorPid" 2>/dev/null || true
    echo "  round $round (core $core):"
    figures "host" "$work/.host"
    figures "floor, a bare 4 ms timer" "$work/.floor"
    # ratio, then the host's and the floor's wake-ups over the round
    ratios+=("$(awk -v h="$(cut -d' ' -f1 "$work/.host")" -v f="$(cut -d' ' -f1 "$work/.floor")" \
      -v hw="$(cut -d' ' -f2 "$work/.host")" -v fw="$(cut -d' ' -f2 "$work/.floor")" \
      'BEGIN { printf "%.2f %d %d", (f > 0 ? h / f : 0), hw, fw }')")
    echo "    ratio ${ratios[-1]%% *}"
  done
  # The round of the median ratio gives the wake-ups printed beside it.
  printf '%s\n' "${ratios[@]}" | sort -n |
    awk -v l="$label" -v p="$platform" -v s="$seconds" '{ r[NR] = $0 } END {
      split(r[int((NR + 1) / 2)], m, " ")
      printf "%s, idle on %s against its floor: ratio %.2f, the median of %d rounds (goal at most 1.2); %.0f wake-ups a second, the floor %.0f\n",
             l, p, m[1], NR, m[2] / s, m[3] / s }'
}

if [ -x "$pty_pairs" ]; then
  : > "$work/ptys"
  "$pty_pairs" 24 > "$work/ptys" &
  ptys_pid=$!
  end=$((SECONDS + 10))
  while [ "$(wc -l < "$work/ptys")" -lt 24 ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
fi
one_case "Vornodeterm, no port open" host24 0
if [ -n "$ptys_pid" ]; then
  one_case "Vornodeterm, 1 open port" host24 1
  one_case "Vornodeterm, 8 open ports" host24 8
  one_case "Vornodeterm, 24 open ports" host24 24
  one_case "VorlashBBS, no line open" host21 0
  one_case "VorlashBBS, its 2 lines open" host21 2
else
  echo "idle cost with open ports: $pty_pairs is not built"
fi
