#!/usr/bin/env bash
# `make bench`: the board's benchmarks from the Release build, callgrind
# instruction counts per operation against the speed targets (the widget and
# the Qt Quick item), the whole program against a bare window, the time from
# a key to the screen, the QML example against a rectangle in the board's
# place, the board against a well in plain QML, and what the board costs a
# host.
#   bench/run.sh [--short] [BUILD_DIR]
# BUILD_DIR (default build-release) holds the benchmarks' programs: a build
# with PLUMO_BUILD_BENCHMARKS=ON, or with tests, which build them too.
# --short runs every part once and as briefly as it can, then checks that
# every row came out with numbers in it; the figures themselves mean little
# (`make test` runs it on the default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
short=false
if [[ ${1:-} == --short ]]; then
  short=true
  shift
fi
build=$(cd "${1:-$root/build-release}" && pwd)
bin=$build/bench
short_option=()
$short && short_option=(--short)
# The board's programs draw offscreen; the scripts start their own X server,
# and so does this one for the Qt Quick item drawn with OpenGL.
offscreen=(env QT_QPA_PLATFORM=offscreen)
source "$root/scripts/lib/harness.sh"
begin_work bench

# Operation of board_ops, runs, target ("-" for none), note.
operations=(
  "bare-24x32 20 - bare window: full repaint shown"
  "paint-24x32 20 1200000 lower half settled"
  "paint-24x32-full 20 1200000 every cell settled"
  "paint-24x32-shown 20 - Paint and its paint event"
  "bare-30x50 20 - bare window: full repaint shown"
  "paint-30x50 20 - lower half settled"
  "paint-30x50-shown 20 - Paint and its paint event"
  "bare-cells 100 - bare window: the areas of one shift shown"
  "shift 100 20000 four-cell piece, with the paint event"
  "shift-unshown 100 - the same without the paint event"
  "turn 100 - with the paint event"
  "drop 100 - top to floor of an empty well, with the paint event"
  "landing 10 - settles, removes a row, two Paints, paint event"
  "init-pieces 100 - the ten window definitions"
  "widget-shift 100 - through the widget's slots, anywhere in the well, shown"
  "widget-tick 100 - drop tick: moveDown, one row, anywhere in the well, shown"
  "widget-repaint 20 - whole board drawn and shown"
  "quick-bare 100 - Qt Quick: one small rectangle changes, frame drawn"
  "quick-shift 100 - Qt Quick item, frame drawn"
  "quick-tick 100 - Qt Quick item, frame drawn"
  "quick-repaint 20 - Qt Quick item, frame drawn"
  "quick-resize 20 - Qt Quick item, a new size while a game runs, frame drawn"
  "quick-whole-shift 100 - one whole-image texture per frame"
  "quick-whole-tick 100 - one whole-image texture per frame"
  "quick-painted-shift 100 - a painted item"
  "quick-painted-tick 100 - a painted item"
  "qml-board-shift 100 - the board made in QML, called as QML calls it, frame drawn"
  "qml-board-tick 100 - the board made in QML, called as QML calls it, frame drawn"
  "qml-grid-shift 100 - a Grid of Rectangles in plain QML, frame drawn"
  "qml-grid-tick 100 - a Grid of Rectangles in plain QML, frame drawn"
)

callgrind=(valgrind --tool=callgrind --collect-atstart=no --toggle-collect=Measure)
summary() { awk '/^summary:/ { print $2 }' "$1"; }

# Instructions per run of each operation, into $work/NAME.count: callgrind
# counts only what runs inside Measure(). One process per operation; the
# short run does all of them, once each, in one process that dumps each
# operation's counts on its own.
count_operations() {
  local line name runs rest
  if $short; then
    local names=()
    for line in "${operations[@]}"; do names+=("${line%% *}"); done
    "${offscreen[@]}" "${callgrind[@]}" --callgrind-out-file="$work/all.out" \
      "$bin/board_ops" "${names[@]}" 1 >"$work/all.log" 2>&1 || { cat "$work/all.log" >&2; return 1; }
    local dump
    for dump in "$work"/all.out.*; do
      name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
      summary "$dump" >"$work/$name.count"
    done
    return
  fi
  for line in "${operations[@]}"; do
    read -r name runs rest <<<"$line"
    "${offscreen[@]}" "${callgrind[@]}" --callgrind-out-file="$work/$name.out" \
      "$bin/board_ops" "$name" "$runs" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; return 1; }
    echo $(($(summary "$work/$name.out") / runs)) >"$work/$name.count"
  done
}

# The same under X with Qt Quick's default renderer, OpenGL, which draws on a
# render thread: callgrind counts what the operation runs on this thread
# (counting is toggled per thread). All in one process, each operation's
# counts dumped on their own, into $work/x-NAME.count.
x_operations=(widget-shift widget-tick quick-bare quick-shift quick-tick
  qml-board-shift qml-board-tick qml-grid-shift qml-grid-tick)
count_on_x() {
  local runs=20 dump name
  $short && runs=1
  (
    trap 'stop_pid "$xvfb_pid"' EXIT
    start_private_xvfb "$work" 10 || { echo "bench: the X server did not start" >&2; exit 1; }
    env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "${callgrind[@]}" --callgrind-out-file="$work/x.out" \
      "$bin/board_ops" "${x_operations[@]}" "$runs" >"$work/x.log" 2>&1 || { cat "$work/x.log" >&2; exit 1; }
  )
  for dump in "$work"/x.out.*; do
    name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
    echo $(($(summary "$dump") / runs)) >"$work/x-$name.count"
  done
}

# Each face at its largest size, at pixel ratios 1 and 2 (the short run: 1):
# start to the first frame and peak memory, the Qt Quick item against the
# widget. "window" is an empty Qt Quick window of that size.
large_board() {
  local ratios=(1 2) ratio face line
  local -A ms kb
  $short && ratios=(1)
  printf "%-6s %-12s %14s %14s %7s\n" ratio face "first frame" "peak memory" errors
  for ratio in "${ratios[@]}"; do
    for face in window widget quick; do
      line=$(QT_SCALE_FACTOR=$ratio XDG_RUNTIME_DIR=$work "${offscreen[@]}" "$bin/large_board" "$face") || return 1
      ms[$face]=$(sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' <<<"$line")
      kb[$face]=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<<"$line")
      printf "%-6s %-12s %11s ms %11s kB %7s\n" "$ratio" "$face" "${ms[$face]}" "${kb[$face]}" \
        "$(sed -n 's/.*errors=\([0-9]*\).*/\1/p' <<<"$line")"
    done
    local time_ratio memory_ratio goal=""
    time_ratio=$(ratio "${ms[quick]}" "${ms[widget]}") memory_ratio=$(ratio "${kb[quick]}" "${kb[widget]}")
    [[ $ratio == 1 ]] &&
      goal=$(awk -v t="$time_ratio" -v m="$memory_ratio" 'BEGIN { print "<= 1.5", (t <= 1.5 && m <= 1.5 ? "met" : "NOT MET") }')
    printf "%-6s %-12s %12s x %12s x   %s\n" "$ratio" "quick/widget" "$time_ratio" "$memory_ratio" "$goal"
  done
}

count() { cat "$work/$1.count"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

measure() {
  echo "== Wall clock (Google Benchmark), relative to a bare Qt window of the same size"
  local minimum_time=()
  $short && minimum_time=(--benchmark_min_time=0.001)
  "${offscreen[@]}" "$bin/board_bench" --benchmark_format=csv "${minimum_time[@]}" 2>/dev/null | awk -F, '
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

  echo
  echo "== Instructions per operation (callgrind, offscreen; Qt Quick with its software renderer)"
  count_operations
  printf "%-20s %12s %12s  %s\n" operation instructions target note
  local line name runs target note verdict operation
  for line in "${operations[@]}"; do
    read -r name runs target note <<<"$line"
    verdict=""
    if [[ $target == - ]]; then
      target=""
    elif (($(count "$name") <= target)); then
      verdict="within"
    else
      verdict="OVER"
    fi
    printf "%-20s %12d %12s  %s %s\n" "$name" "$(count "$name")" "$target" "$verdict" "$note"
  done

  echo
  echo "== The Qt Quick item against the widget: instructions on the user-interface thread"
  count_on_x
  local row widget quick
  printf "%-10s %-24s %10s %10s %7s  %s\n" operation "Qt Quick renderer" widget quick ratio target
  for row in "shift shift" "drop-tick tick" "repaint repaint"; do
    read -r name operation <<<"$row"
    widget=$(count "widget-$operation") quick=$(count "quick-$operation")
    printf "%-10s %-24s %10d %10d %7s  %s\n" "${name/-/ }" "software, this thread" "$widget" "$quick" \
      "$(ratio "$quick" "$widget")" "$([[ $operation == repaint ]] || echo "<= 2")"
  done
  for row in "shift shift" "drop-tick tick"; do
    read -r name operation <<<"$row"
    widget=$(count "x-widget-$operation") quick=$(count "x-quick-$operation")
    printf "%-10s %-24s %10d %10d %7s  %s\n" "${name/-/ }" "OpenGL, render thread" "$widget" "$quick" \
      "$(ratio "$quick" "$widget")" "<= 2"
  done
  printf "%-10s %-24s %10s %10d\n" "bare frame" "OpenGL, render thread" "" "$(count x-quick-bare)"

  echo
  echo "== The board in Qt Quick against a well in plain QML (a Grid of a Rectangle per cell)"
  local board grid
  printf "%-15s %-24s %10s %10s %7s  %s\n" operation "Qt Quick renderer" board grid ratio goal
  local prefix renderer
  for row in "software, this thread|" "OpenGL, render thread|x-"; do
    renderer=${row%|*} prefix=${row#*|}
    for operation in shift tick; do
      board=$(count "${prefix}qml-board-$operation") grid=$(count "${prefix}qml-grid-$operation")
      name=shift
      [[ $operation == tick ]] && name="drop tick"
      printf "%-15s %-24s %10d %10d %7s  %s\n" "board $name" "$renderer" "$board" "$grid" "$(ratio "$board" "$grid")" \
        "$(awk -v b="$board" -v g="$grid" 'BEGIN { print "<= 0.50", (b <= 0.5 * g ? "met" : "NOT MET") }')"
    done
  done
  "$root/bench/measure_quick.sh" "${short_option[@]}" --grid "$build"

  echo
  echo "== Whole program"
  "$root/bench/measure_program.sh" "${short_option[@]}" "$build"

  echo
  echo "== Key to screen"
  "$root/bench/measure_keys.sh" "${short_option[@]}" "$build"

  echo
  echo "== The QML example"
  "$root/bench/measure_quick.sh" "${short_option[@]}" "$build"

  echo
  echo "== The board at its largest size (30 x 50 cells of 255 pixels), offscreen"
  large_board
  echo
  echo "== The board in a host"
  local host_runs=${RUNS:-5}
  $short && host_runs=1
  RUNS=$host_runs "$root/bench/host_cost.sh" "$build"
}

if ! $short; then
  measure
  exit
fi

# --- the short run: every row there, with numbers ---------------------------
measure | tee "$work/output"
number='[0-9]+(\.[0-9]+)?'
missing=0
expect() {
  grep -Eq -- "$1" "$work/output" || {
    echo "bench: no row matching: $1" >&2
    missing=1
  }
}
for name in $("$bin/board_bench" --benchmark_list_tests 2>/dev/null); do
  expect "^$name +$number (ns|us|ms) +($number|-)$"
done
for line in "${operations[@]}"; do expect "^${line%% *} +[0-9]+ "; done
for row in shift "drop tick"; do
  for renderer in "software, this thread" "OpenGL, render thread"; do
    expect "^$row +$renderer +[0-9]+ +[0-9]+ +$number  <= 2$"
  done
done
expect "^repaint +software, this thread +[0-9]+ +[0-9]+ +$number  $"
expect "^bare frame +OpenGL, render thread +[0-9]+$"
expect "^start to first frame +$number ms +$number ms +$number "
expect "^peak memory +[0-9]+ kB +[0-9]+ kB +$number "
expect "^page faults to 1st frame +[0-9]+ +[0-9]+ +$number$"
expect "^instructions to 1st frame +[0-9]+ +[0-9]+ +$number$"
expect "^paused [0-9]+ s: [0-9]+ context switches, [0-9]+ clock ticks"
expect "^  drop tick \(fall\) +[0-9]+ +\([0-9]+ ticks\)"
expect "^  bare tick, text update +[0-9]+ +\([0-9]+ ticks\) +fall/bare: $number"
expect "^  bare tick, no work +[0-9]+ +\([0-9]+ ticks\) +fall/idle: $number"
while read -r name reference; do
  if [[ $reference == - ]]; then
    expect "^$name +[0-9]+ +[0-9]+( +$number ms){4}$"
  else
    expect "^$name +[0-9]+ +[0-9]+( +$number ms){4} +$reference( +$number){3}  <= $number (met|NOT MET)$"
  fi
done < <("$root/bench/measure_keys.sh" --names)
for renderer in opengl software; do
  expect "^quick start to first frame \($renderer\) +$number ms +$number ms +$number "
  expect "^quick peak memory \($renderer\) +[0-9]+ kB +[0-9]+ kB +$number "
done
for face in window widget quick; do expect "^1 +$face +$number ms +[0-9]+ kB +0$"; done
expect "^1 +quick/widget +$number x +$number x   <= 1.5 (met|NOT MET)$"
for row in shift "drop tick"; do
  for renderer in "software, this thread" "OpenGL, render thread"; do
    expect "^board $row +$renderer +[0-9]+ +[0-9]+ +$number  <= 0.50 (met|NOT MET)$"
  done
done
for renderer in opengl software; do
  expect "^board start to first frame \($renderer\) +$number ms +$number ms +$number   <= 1.00 (met|NOT MET)$"
  expect "^board peak memory \($renderer\) +[0-9]+ kB +[0-9]+ kB +$number   $"
done
for host in bare_host board_host board_sound_host; do expect "^$host +[0-9]+ B +-?[0-9]+ B$"; done
expect "^example: configure and build against the installed package, median of 1: $number s$"
((missing == 0)) || exit 1
echo "bench: every part ran and printed every row"
