#!/usr/bin/env bash
# Texts from standard input against the same texts as arguments: vorlash-callproc runs
# 330 KB of short texts (one a line) both ways on a fresh copy of the demo data, RUNS
# times each (default 5), alternating, and prints the medians and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/library/vorlash-callproc}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { for (i = 0; n < 330000; i++) { s = "LET A" i % 40 " " i ":PRINT A" i % 40; print s; n += length(s) + 1 } }' \
  > "$work/texts"
mapfile -t texts < "$work/texts"

now_us() { local t; t=$(date +%s%N); echo $((t / 1000)); }

one() {  # how: prints microseconds
  local data="$work/data" start end
  rm -rf "$data"
  mkdir -p "$data"
  cp -a "$root/demo/." "$data/"
  start=$(now_us)
  if [ "$1" = stdin ]; then
    QT_QPA_PLATFORM=offscreen "$bin" --data "$data" < "$work/texts" > /dev/null
  else
    QT_QPA_PLATFORM=offscreen "$bin" --data "$data" "${texts[@]}" > /dev/null
  fi
  end=$(now_us)
  echo $((end - start))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

in_t=() arg_t=()
for _ in $(seq "$runs"); do
  arg_t+=("$(one args)")
  in_t+=("$(one stdin)")
done
it=$(printf '%s\n' "${in_t[@]}" | median)
at=$(printf '%s\n' "${arg_t[@]}" | median)
awk -v it="$it" -v at="$at" -v n="${#texts[@]}" -v b="$(wc -c < "$work/texts")" 'BEGIN {
  printf "vorlash-callproc, %d texts (%.0f KB) from standard input: %.2f s; as arguments: %.2f s; ratio %.2f (goal at most 1.1), median of runs\n",
         n, b / 1000, it / 1e6, at / 1e6, it / at
}'
