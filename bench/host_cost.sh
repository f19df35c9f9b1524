#!/usr/bin/env bash
# What the board costs a host, from a build directory of the project
# (default build-release): installs it into a temporary prefix, then
#  - sizes: the same small window without the board, with it, and with the
#    board and the sound player, Release, stripped;
#  - build time: configure and build of examples/board_example against the
#    installed package, RUNS times (default 5), the median.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$root/bench/host_cost" -B "$work/cost" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cost" -j2 >/dev/null
printf "%-18s %12s %14s\n" host "stripped" "over bare"
bare=0
for host in bare_host board_host board_sound_host; do
  strip -o "$work/$host.stripped" "$work/cost/$host"
  size=$(stat -c %s "$work/$host.stripped")
  ((bare == 0)) && bare=$size
  printf "%-18s %10d B %12d B\n" "$host" "$size" $((size - bare))
done

times=()
for ((run = 0; run < runs; run++)); do
  rm -rf "$work/example"
  start=$(date +%s.%N)
  cmake -S "$root/examples/board_example" -B "$work/example" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
  cmake --build "$work/example" -j2 >/dev/null
  times+=("$(awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')")
done
median=$(printf "%s\n" "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
echo "example: configure and build against the installed package, median of $runs: ${median} s"
