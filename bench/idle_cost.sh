#!/usr/bin/env bash
# Idle cost: the 24-line host on the demo data, offscreen, no traffic, for SECONDS
# (default 10); prints its CPU time as a share of one core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/console/Vornodeterm}
seconds=${SECONDS_IDLE:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cp -a "$root/demo/." "$data/"
QT_QPA_PLATFORM=offscreen "$bin" --data "$data" >/dev/null 2>&1 &
pid=$!
sleep 2  # start-up is not idle time
read -r -a a < "/proc/$pid/stat"
start=$((a[13] + a[14]))
sleep "$seconds"
read -r -a b < "/proc/$pid/stat"
end=$((b[13] + b[14]))
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle cost: %.2f%% of one core (%d ticks of 1/%d s in %d s)\n", 100 * t / hz / s, t, hz, s }'
