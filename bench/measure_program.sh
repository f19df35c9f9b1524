#!/usr/bin/env bash
# Measures the game against a bare Qt window of the same size with the same
# two status texts (bare_window), all in one run under a private X server:
#   - time from start to the first frame on the screen, peak memory and page
#     faults up to the first frame (medians of RUNS alternating starts of each
#     program, 21 unless given);
#   - instructions from the start until a second after the window shows
#     (callgrind; both programs idle by then, but for their timers);
#   - wake-ups and CPU time of the game while paused;
#   - instructions per timer tick, counted by callgrind: the game's drop tick
#     (a plain fall and one that lands a piece) against the bare window's
#     1-second tick that writes a text, and one that does nothing.
#   measure_program.sh [--short] BUILD_DIR [RUNS]
# BUILD_DIR is a build with the benchmarks' programs (PLUMO_BUILD_BENCHMARKS=ON,
# for example the release preset's build-release, or any build with tests).
# --short: one start each, a second of pause, two or three ticks counted, the
# three programs under callgrind at once; it checks that everything runs, its
# figures mean little.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/harness.sh"
source "$(dirname "$0")/figures.sh"

short=false
if [[ ${1:-} == --short ]]; then
  short=true
  shift
fi
build=$(cd "$1" && pwd)
runs=${2:-21}
plumo=$build/app/plumo
bare=$build/bench/bare_window
first_frame=$build/bench/first_frame

settle_ms=1500       # running time before the peak memory is read
paused_seconds=5     # how long the paused game is watched
readonly start_timeout=120    # seconds for a window to appear (also under valgrind)
warm_seconds=3       # running time before instructions are counted
count_seconds=10.5   # counting time: ten or eleven ticks
if $short; then
  runs=1 settle_ms=300 paused_seconds=1 warm_seconds=1 count_seconds=2.5
fi

begin_work measure program_pid xvfb_pid

fail() {
  echo "measure_program: $*" >&2
  exit 1
}

for tool in Xvfb xdotool valgrind callgrind_control; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
for program in "$plumo" "$bare" "$first_frame"; do
  [[ -x "$program" ]] || fail "$program is not built (configure with -DPLUMO_BUILD_BENCHMARKS=ON)"
done

start_private_xvfb "$work" 10 || fail "the X server did not start"
# No sound server, and none started on our behalf.
export XDG_RUNTIME_DIR="$work" PULSE_SERVER="unix:$work/no-sound-server"

wait_window() {
  local name=$1
  timeout "$start_timeout" xdotool search --sync --onlyvisible --name "$name" | head -n 1
}

# --- start-up time and peak memory --------------------------------------
echo "Start-up and memory: $runs alternating runs of each program..."
# Each program first in every other run, so that neither always starts while
# the X server is still tidying up after the other.
for ((run = 0; run < runs; run++)); do
  order=(plumo bare)
  ((run % 2 == 0)) || order=(bare plumo)
  for name in "${order[@]}"; do
    program=$plumo
    [[ $name == bare ]] && program=$bare
    "$first_frame" "$settle_ms" "$program" >>"$work/$name.startup"
  done
done
for name in plumo bare; do
  sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$work/$name.startup" | median >"$work/$name.ms"
  sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$work/$name.startup" | median >"$work/$name.kb"
  sed -n 's/.*faults=\([0-9]*\).*/\1/p' "$work/$name.startup" | median >"$work/$name.faults"
done

# --- the paused game ----------------------------------------------------
# Context switches of all its threads, and its CPU time in clock ticks.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

echo "Paused game: watching for $paused_seconds s..."
"$plumo" >/dev/null 2>&1 &
program_pid=$!
window=$(wait_window '^Plumo$') || fail "no game window"
xdotool windowfocus --sync "$window" key p
sleep 1
switches_before=$(switches "$program_pid")
cpu_before=$(cpu_ticks "$program_pid")
sleep "$paused_seconds"
paused_switches=$(($(switches "$program_pid") - switches_before))
paused_cpu=$(($(cpu_ticks "$program_pid") - cpu_before))
stop_pid "$program_pid"
program_pid=""

# --- instructions per tick ----------------------------------------------
# Calls of the named function in a callgrind dump written without name
# compression.
calls_to() {
  awk -v name="$1" '/^cfn=/ { callee = substr($0, 5) } /^calls=/ { if (callee == name) { split($0, f, "[= ]"); n += f[2] } }
                    END { print n + 0 }' "$2"
}
total_instructions() { awk '/^totals:/ { print $2 }' "$1"; }

# Starts a program under callgrind with counting off; its counts go to
# $work/NAME.cg (see count_started).
counted_pids=() counted_names=()
start_counted() {
  local name=$1
  shift
  valgrind --tool=callgrind --instr-atstart=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$work/$name.out" "$@" >"$work/$name.log" 2>&1 &
  counted_pids+=("$!")
  counted_names+=("$name")
}
stop_counted() {
  local pid
  for pid in "${counted_pids[@]}"; do stop_pid "$pid"; done
  counted_pids=() counted_names=()
}
trap 'stop_counted; end_work' EXIT

# Once every started program shows its window and has run a while, counts
# all of them for a while, writes their counts and stops them.
count_started() {
  local pid index
  for pid in "${counted_pids[@]}"; do
    timeout "$start_timeout" xdotool search --sync --onlyvisible --pid "$pid" >/dev/null ||
      fail "no window from process $pid (see ${counted_names[*]})"
  done
  sleep "$warm_seconds"
  for pid in "${counted_pids[@]}"; do callgrind_control -i on "$pid" >/dev/null 2>&1; done
  sleep "$count_seconds"
  for pid in "${counted_pids[@]}"; do
    callgrind_control -d "$pid" >/dev/null 2>&1
    callgrind_control -i off "$pid" >/dev/null 2>&1
  done
  for index in "${!counted_pids[@]}"; do
    stop_pid "${counted_pids[index]}"
    mv "$work/${counted_names[index]}.out.1" "$work/${counted_names[index]}.cg"
  done
  counted_pids=() counted_names=()
}

echo "Instructions per tick: callgrind (this takes a few minutes)..."
start_counted plumo "$plumo"
# Counts do not depend on what else runs: the short run counts all at once.
$short || count_started
start_counted bare "$bare"
$short || count_started
start_counted idle "$bare" --idle
count_started

# Each program counted from its start: its counts are dumped once its window
# shows and a second has passed; both at once (the counts do not depend on
# what else runs).
echo "Instructions to the first frame: callgrind..."
start_pids=()
for name in plumo bare; do
  program=$plumo
  [[ $name == bare ]] && program=$bare
  valgrind --tool=callgrind --callgrind-out-file="$work/$name-start.out" "$program" >"$work/$name-start.log" 2>&1 &
  start_pids+=("$!")
  counted_pids+=("$!")
done
for pid in "${start_pids[@]}"; do
  timeout "$start_timeout" xdotool search --sync --onlyvisible --pid "$pid" >/dev/null || fail "no window from process $pid"
done
sleep 1
for pid in "${start_pids[@]}"; do callgrind_control -d "$pid" >/dev/null 2>&1; done
stop_counted
plumo_start=$(total_instructions "$work/plumo-start.out.1")
bare_start=$(total_instructions "$work/bare-start.out.1")

per_tick() {
  local name=$1 function=$2 ticks
  ticks=$(calls_to "$function" "$work/$name.cg")
  ((ticks > 0)) || fail "no ticks counted for $name"
  echo $(($(total_instructions "$work/$name.cg") / ticks)) "$ticks"
}
read -r plumo_tick plumo_ticks < <(per_tick plumo 'plumo::TStackleEngine::MoveDown()')
read -r bare_tick bare_ticks < <(per_tick bare 'BareWindowTick(QLabel*, int&, bool)')
read -r idle_tick idle_ticks < <(per_tick idle 'BareWindowTick(QLabel*, int&, bool)')

plumo_ms=$(cat "$work/plumo.ms") bare_ms=$(cat "$work/bare.ms")
plumo_kb=$(cat "$work/plumo.kb") bare_kb=$(cat "$work/bare.kb")
plumo_faults=$(cat "$work/plumo.faults") bare_faults=$(cat "$work/bare.faults")
cat <<REPORT

                          game        bare window   ratio   target
start to first frame      ${plumo_ms} ms    ${bare_ms} ms      $(ratio "$plumo_ms" "$bare_ms")    <= 1.05 $(verdict "$plumo_ms" "$bare_ms" 1.05)
peak memory               ${plumo_kb} kB    ${bare_kb} kB     $(ratio "$plumo_kb" "$bare_kb")    <= 1.05 $(verdict "$plumo_kb" "$bare_kb" 1.05)
page faults to 1st frame  ${plumo_faults}       ${bare_faults}         $(ratio "$plumo_faults" "$bare_faults")
instructions to 1st frame ${plumo_start}   ${bare_start}     $(ratio "$plumo_start" "$bare_start")
paused ${paused_seconds} s: ${paused_switches} context switches, ${paused_cpu} clock ticks of CPU (target: 0 and 0)
instructions per tick:
  drop tick (fall)        ${plumo_tick}  (${plumo_ticks} ticks)
  bare tick, text update  ${bare_tick}  (${bare_ticks} ticks)   fall/bare: $(ratio "$plumo_tick" "$bare_tick")  (target <= 1.5)
  bare tick, no work      ${idle_tick}  (${idle_ticks} ticks)   fall/idle: $(ratio "$plumo_tick" "$idle_tick")
REPORT
