# Sourced by the host benchmarks: the host binary and its floor (arguments 1 and 2, or
# the build's), and a temporary folder removed on exit.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/host24/Vornodeterm}
floor=${2:-$root/build/bench/idle_floor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
