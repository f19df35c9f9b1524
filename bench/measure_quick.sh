#!/usr/bin/env bash
# The QML example (examples/quick_game/Main.qml, with the module Plumo of the
# build tree) against the same QML with a plain rectangle in the board's place
# (bench/quick_reference/Board.qml instead of the module), both loaded by the
# same small host (quick_window), under a private X server: time from start
# to the first frame and peak memory, medians of RUNS alternating starts of
# each. Once with Qt Quick's default renderer there (OpenGL, drawn in
# software by the X server's GL) and once with its software renderer.
# With --grid, the same for the board alone against a well in plain QML: a
# window with bench/quick_grid/BoardWell.qml (the board, a game started)
# against one with GridWell.qml (a Grid of a Rectangle per cell).
#   measure_quick.sh [--short] [--grid] BUILD_DIR [RUNS]
# --short: one start each and a short settling time; it checks that
# everything runs, its figures mean little.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/scripts/lib/harness.sh"

short=false grid=false
if [[ ${1:-} == --short ]]; then
  short=true
  shift
fi
if [[ ${1:-} == --grid ]]; then
  grid=true
  shift
fi
build=$(cd "$1" && pwd)
runs=${2:-9}
settle_ms=1500 # running time before the peak memory is read
if $short; then
  runs=1 settle_ms=300
fi
first_frame=$build/bench/first_frame
host=$build/bench/quick_window
imports=$build/qml

begin_work measure-quick xvfb_pid

fail() {
  echo "measure_quick: $*" >&2
  exit 1
}

for program in "$first_frame" "$host"; do
  [[ -x $program ]] || fail "$program is not built (configure with -DPLUMO_BUILD_BENCHMARKS=ON)"
done
[[ -f $imports/Plumo/qmldir ]] || fail "no module Plumo in $imports"
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/install-deps installs it)"

# The example's QML with the stand-in board instead of the module.
"$here/quick_reference/make.sh" "$work/reference" || fail "no reference"

start_private_xvfb "$work" 10 || fail "the X server did not start"
export XDG_RUNTIME_DIR="$work"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

declare -A main_qml=([game]="$root/examples/quick_game/Main.qml" [reference]="$work/reference/Main.qml")
# Row names, column heads and goals.
label=quick heads=("QML example" "rectangle instead") time_goal=1.05 memory_goal=1.05
if $grid; then
  main_qml=([game]="$here/quick_grid/board_window.qml" [reference]="$here/quick_grid/grid_window.qml")
  label=board heads=(Board "Rectangle grid") time_goal=1.00 memory_goal=-
fi
verdict() {
  [[ $2 == - ]] && return
  awk -v r="$1" -v g="$2" 'BEGIN { printf "<= %s %s", g, (r <= g ? "met" : "NOT MET") }'
}
declare -A backend=([opengl]="" [software]=software)
echo "Start-up and memory: $runs alternating runs of each program with each renderer..."
for ((run = 0; run < runs; run++)); do
  for renderer in opengl software; do
    for name in game reference; do
      # Neither window places itself: without a window manager both stand at the corner.
      QT_QUICK_BACKEND=${backend[$renderer]} "$first_frame" --corner --quick-example "$settle_ms" "$host" "$imports" \
        "${main_qml[$name]}" >>"$work/$renderer-$name.startup" || fail "no first frame from the $name ($renderer)"
    done
  done
done

echo
printf "%-38s %12s %18s %6s   %s\n" "" "${heads[@]}" ratio target
for renderer in opengl software; do
  for name in game reference; do
    sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$work/$renderer-$name.startup" | median >"$work/$name.ms"
    sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$work/$renderer-$name.startup" | median >"$work/$name.kb"
  done
  game_ms=$(cat "$work/game.ms") reference_ms=$(cat "$work/reference.ms")
  game_kb=$(cat "$work/game.kb") reference_kb=$(cat "$work/reference.kb")
  ms_ratio=$(ratio "$game_ms" "$reference_ms") kb_ratio=$(ratio "$game_kb" "$reference_kb")
  printf "%-38s %9s ms %15s ms %6s   %s\n" "$label start to first frame ($renderer)" "$game_ms" "$reference_ms" \
    "$ms_ratio" "$(verdict "$ms_ratio" "$time_goal")"
  printf "%-38s %9s kB %15s kB %6s   %s\n" "$label peak memory ($renderer)" "$game_kb" "$reference_kb" \
    "$kb_ratio" "$(verdict "$kb_ratio" "$memory_goal")"
done
