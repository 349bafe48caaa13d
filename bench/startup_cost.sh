#!/usr/bin/env bash
# Start-up: the time from starting the 24-line host on a copy of the demo data until its
# first answer on the exchange folder (a command waiting in OUTCOM.TXT before the start),
# and its peak memory then; beside it the floor, a bare window (idle_floor --answer) that
# answers the same file on its first tick. Median of RUNS (default 5) starts of each.
set -euo pipefail
source "$(dirname "$0")/host_and_floor.sh"
runs=${RUNS:-5}

now_us() { local t; t=$(date +%s%N); echo $((t / 1000)); }

one() {  # kind: prints "microseconds peak-kB"
  local kind=$1 data="$work/data" pid start end kb
  rm -rf "$data"
  mkdir -p "$data"
  cp -a "$root/demo/." "$data/"
  mkdir -p "$data/EVORLASH"
  rm -f "$data/EVORLASH/INTXT.TXT"
  printf 'PRINT 1\r\n' > "$data/EVORLASH/OUTCOM.TXT"
  start=$(now_us)
  if [ "$kind" = host ]; then
    QT_QPA_PLATFORM=offscreen "$bin" --data "$data" >/dev/null 2>&1 &
  else
    QT_QPA_PLATFORM=offscreen "$floor" --answer "$data" >/dev/null 2>&1 &
  fi
  pid=$!
  while [ ! -s "$data/EVORLASH/INTXT.TXT" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "startup: $kind ended before answering" >&2; exit 1; fi
    sleep 0.001
  done
  end=$(now_us)
  kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$((end - start)) ${kb:-0}"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

host_t=() host_m=() floor_t=() floor_m=()
for _ in $(seq "$runs"); do
  read -r t m < <(one host);  host_t+=("$t");  host_m+=("$m")
  read -r t m < <(one floor); floor_t+=("$t"); floor_m+=("$m")
done
ht=$(printf '%s\n' "${host_t[@]}" | median)
hm=$(printf '%s\n' "${host_m[@]}" | median)
ft=$(printf '%s\n' "${floor_t[@]}" | median)
fm=$(printf '%s\n' "${floor_m[@]}" | median)
awk -v ht="$ht" -v hm="$hm" -v ft="$ft" -v fm="$fm" 'BEGIN {
  printf "start-up to first answer: %.0f ms, %.0f MB peak; floor, a bare window: %.0f ms, %.0f MB; ratio %.2f (goal at most 3)\n",
         ht / 1000, hm / 1024, ft / 1000, fm / 1024, ht / ft
}'
