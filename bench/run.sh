#!/usr/bin/env bash
# `make bench`: the board's benchmarks from the Release build, then callgrind
# instruction counts per operation against the speed targets, then the
# whole-program figures when bench/measure_program.sh is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build-release/bench
# The board's programs draw offscreen; measure_program.sh starts its own X server.
offscreen=(env QT_QPA_PLATFORM=offscreen)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Wall clock (Google Benchmark), relative to a bare Qt window of the same size"
"${offscreen[@]}" "$bin/board_bench" --benchmark_format=csv 2>/dev/null | awk -F, '
  /^"/ {
    name = $1; gsub(/"/, "", name); cpu = $4 + 0; unit = $5; gsub(/"/, "", unit)
    split(name, part, "/"); size = part[2]
    if (part[1] == "BareWindowRepaint") bare[size] = cpu
    else if (size == "ten") size = "24x32"
    names[++n] = name; cpus[n] = cpu; sizes[n] = size; units[n] = unit
  }
  END {
    printf "%-26s %14s %22s\n", "operation", "CPU time", "x bare window repaint"
    for (i = 1; i <= n; i++) {
      ratio = (sizes[i] in bare) ? sprintf("%.2f", cpus[i] / bare[sizes[i]]) : "-"
      printf "%-26s %11.1f %s %22s\n", names[i], cpus[i], units[i], ratio
    }
  }'

# Instructions of one operation: callgrind counts only what runs inside
# Measure(), over N runs after a warm-up.
instructions() {
  local operation=$1 runs=$2 out=$work/$1.out
  "${offscreen[@]}" valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no --toggle-collect=Measure \
    "$bin/board_ops" "$operation" "$runs" >/dev/null 2>&1
  echo $(($(awk '/^summary:/ { print $2 }' "$out") / runs))
}

echo
echo "== Instructions per operation (callgrind, Release)"
printf "%-20s %12s %12s  %s\n" operation instructions target note
report() {
  local operation=$1 runs=$2 target=${3:-} note=${4:-} count verdict=""
  count=$(instructions "$operation" "$runs")
  if [[ -n $target ]]; then
    if ((count <= target)); then verdict="within"; else verdict="OVER"; fi
  fi
  printf "%-20s %12d %12s  %s %s\n" "$operation" "$count" "$target" "$verdict" "$note"
}
report bare-24x32 20 "" "bare window: full repaint shown"
report paint-24x32 20 1200000 "lower half settled"
report paint-24x32-full 20 1200000 "every cell settled"
report paint-24x32-shown 20 "" "Paint and its paint event"
report bare-30x50 20 "" "bare window: full repaint shown"
report paint-30x50 20 "" "lower half settled"
report paint-30x50-shown 20 "" "Paint and its paint event"
report bare-cells 100 "" "bare window: the areas of one shift shown"
report shift 100 20000 "four-cell piece, with the paint event"
report shift-unshown 100 "" "the same without the paint event"
report turn 100 "" "with the paint event"
report drop 100 "" "top to floor of an empty well, with the paint event"
report landing 10 "" "settles, removes a row, two Paints, paint event"
report init-pieces 100 "" "the ten window definitions"

if [[ -x $root/bench/measure_program.sh ]]; then
  echo
  echo "== Whole program"
  "$root/bench/measure_program.sh" "$root/build-release"
else
  echo
  echo "== Whole program: bench/measure_program.sh is not there yet"
fi

echo
echo "== The board in a host"
"$root/bench/host_cost.sh" "$root/build-release"
