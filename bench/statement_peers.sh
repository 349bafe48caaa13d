#!/usr/bin/env bash
# Statements a second beside two other BASICs, on one core, in the same run: the host's
# interpreter (vorlash-callproc, one text of the mix per argument, as a client calls the
# library) runs "LET A 5:PRINT A:MOVE X 32000 100"; yabasic and bwbasic run the same three
# statements in a FOR loop. Output goes to /dev/null. Each program runs ITERATIONS times
# the mix (default 200000, fewer when the arguments would not fit) and 100 times; the
# difference takes the start-up out. The kernel's copying of that many arguments into a
# new process is no work of the host's: it is measured on /bin/true given the same
# arguments and taken out too (the figure with it is printed beside). Times are CPU time
# (user and system, read by cpu_time), the least of RUNS runs (default 5) of each; the
# ratios are the host's statements a second to each peer's.
# usage: statement_peers.sh [VORLASH_CALLPROC [CPU_TIME]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
callproc=${1:-$root/build/library/vorlash-callproc}
timer=${2:-$root/build/bench/cpu_time}
runs=${RUNS:-5}
core=${CORE:-0}
mix='LET A 5:PRINT A:MOVE X 32000 100'
few=100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The texts are arguments: as many as fit beside the environment, with room for them
# made on the stack where the limits allow.
ulimit -s $((256 * 1024)) 2>/dev/null || true
iterations=${ITERATIONS:-200000}
room=$(( $(getconf ARG_MAX) - $(env | wc -c) - 65536 ))
fit=$(( room / (${#mix} + 1 + 8) ))
[ "$iterations" -le "$fit" ] || iterations=$fit

cpu_us() { "$timer" taskset -c "$core" "$@"; }  # command...: its CPU microseconds

least() { sort -n | head -1; }

host_args=()
for ((i = 0; i < iterations; i++)); do host_args+=("$mix"); done
host() {  # iterations
  rm -rf "$work/data"
  mkdir -p "$work/data"
  if [ "$1" -eq "$iterations" ]; then set -- "${host_args[@]}"
  else set -- "${host_args[@]:0:$1}"; fi
  QT_QPA_PLATFORM=offscreen cpu_us "$callproc" --data "$work/data" "$@"
}

# The same arguments handed to a program that does nothing with them.
arguments_run() {  # iterations
  if [ "$1" -eq "$iterations" ]; then set -- "${host_args[@]}"
  else set -- "${host_args[@]:0:$1}"; fi
  cpu_us true "$@"
}

write_peers() {  # iterations
  printf 'for i=1 to %d\na=5 : print a : x=x+100\nnext i\n' "$1" > "$work/y$1.bas"
  printf '10 FOR I=1 TO %d\n20 A=5 : PRINT A : X=X+100\n30 NEXT I\n40 SYSTEM\n' "$1" > "$work/b$1.bas"
}
yabasic_run() { cpu_us yabasic "$work/y$1.bas"; }
bwbasic_run() { cpu_us bwbasic "$work/b$1.bas"; }

rate() {  # many-us few-us: M statements a second
  awk -v t1="$1" -v t0="$2" -v s=$(( (iterations - few) * 3 )) 'BEGIN {
    d = t1 - t0; if (d < 1) d = 1
    printf "%.3f", s / d
  }'
}

programs=(host)
for p in yabasic bwbasic; do
  if command -v "$p" >/dev/null; then programs+=("$p")
  else echo "statements: $p is not installed; it is left out" >&2; fi
done
write_peers "$iterations"
write_peers "$few"
# Round after round, each program in turn, so that what the machine does meanwhile meets
# all of them alike.
declare -A many_runs few_runs
for _ in $(seq "$runs"); do
  for p in "${programs[@]}" arguments; do
    run=$p
    [ "$p" = host ] || run=${p}_run
    many_runs[$p]+="$("$run" "$iterations") "
    few_runs[$p]+="$("$run" "$few") "
  done
done
declare -A many_us few_us
for p in "${programs[@]}" arguments; do
  many_us[$p]=$(printf '%s\n' ${many_runs[$p]} | least)
  few_us[$p]=$(printf '%s\n' ${few_runs[$p]} | least)
done

echo "statements a second, core $core, $((iterations * 3)) statements (start-up taken out):"
arguments_us=$(( many_us[arguments] - few_us[arguments] ))
declare -A mps
for p in "${programs[@]}"; do
  many=${many_us[$p]}
  [ "$p" != host ] || many=$(( many - arguments_us ))
  mps[$p]=$(rate "$many" "${few_us[$p]}")
  printf '  %-8s %6.2f M statements/s (%d ms, start-up %d ms' "$p" "${mps[$p]}" \
    $(( many_us[$p] / 1000 )) $(( few_us[$p] / 1000 ))
  [ "$p" != host ] ||
    printf '; passing the arguments %d ms, with it %.2f M statements/s' $(( arguments_us / 1000 )) \
      "$(rate "${many_us[$p]}" "${few_us[$p]}")"
  echo ")"
done
for p in "${programs[@]:1}"; do
  awk -v h="${mps[host]}" -v q="${mps[$p]}" -v p="$p" \
    'BEGIN { printf "  host to %s: ratio %.2f%s\n", p, h / q, p == "yabasic" ? " (goal at least 3, bar 2)" : "" }'
done
