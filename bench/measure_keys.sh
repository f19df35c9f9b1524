#!/usr/bin/env bash
# The time from a key press to the screen: every target below runs at once
# under a private X server, side by side, and key_latency presses keys in
# each in turn (a block of presses at a time, PRESSES measured in each) and
# takes the time from each press to the first change of the window's pixels.
# It prints the median, the 95th and 99th percentile of each target and
# their ratios to the target's reference; the goal is a 99th percentile at
# most 1.10 times the reference's.
#   measure_keys.sh [--short] BUILD_DIR [PRESSES]
#   measure_keys.sh --names     the targets' names and references, a line each
# KEYS_TARGETS=PATTERN runs only the targets whose names match it.
# --short: one block of presses each; it checks that everything runs, its
# figures mean little.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/harness.sh"

readonly goal=1.10
readonly wayland_size=(386 555)   # the compositor's output: the game window's size
readonly start_timeout=60         # seconds for a window to appear

names=false short=false block=6
if [[ ${1:-} == --names ]]; then
  names=true build=BUILD_DIR root=ROOT work=WORK
else
  if [[ ${1:-} == --short ]]; then
    short=true
    shift
  fi
  build=$(cd "$1" && pwd)
  root=$(cd "$here/.." && pwd)
fi
presses=${2:-300}
$short && presses=$block

fail() {
  echo "measure_keys: $*" >&2
  exit 1
}

if ! $names; then
  for tool in Xvfb weston xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
  for program in key_latency key_window quick_window; do
    [[ -x $build/bench/$program ]] || fail "$build/bench/$program is not built (configure with -DPLUMO_BUILD_BENCHMARKS=ON)"
  done
  [[ -f $build/qml/Plumo/qmldir ]] || fail "no module Plumo in $build/qml"
  begin_work measure-keys xvfb_pid
fi

# One target a line: its name; the name of the target it is compared with
# ("-" for none); how it is shown: x11 (a window of the X server) or wayland
# (a client of a compositor of its own, whose output of the window's size is
# a window of the X server); the key pressed unmeasured at the start of each
# block, whose change shows that the window takes keys ("-" for none); the
# keys pressed in turn (X key names; one in parentheses is pressed
# unmeasured); the command, from BUILD_DIR. The game starts a new game (n)
# before each block, so that its well never fills; a drop is followed by End,
# which lands the piece and brings the next one. The QML example runs through
# quick_window with the module of the build tree, once with each of Qt Quick's
# render loops on this platform (basic: drawn on the user-interface thread;
# threaded: on a render thread), each against the same QML with a rectangle
# in the board's place whose small square moves a cell on each shift key.
quick="$build/bench/quick_window $build/qml"
targets=(
  "key-window          -                   x11      space  Left,Right  $build/bench/key_window"
  "game-shift          key-window          x11      n      Left,Right  $build/app/plumo"
  "game-drop           key-window          x11      n      Down,(End)  $build/app/plumo"
  "wayland-key-window  -                   wayland  space  Left,Right  $build/bench/key_window"
  "wayland-game-shift  wayland-key-window  wayland  n      Left,Right  $build/app/plumo"
  "wayland-game-drop   wayland-key-window  wayland  n      Down,(End)  $build/app/plumo"
  "qml-basic-rect      -                   x11      -      Left,Right  env QSG_RENDER_LOOP=basic $quick $work/qml-reference/Main.qml"
  "qml-basic-shift     qml-basic-rect      x11      n      Left,Right  env QSG_RENDER_LOOP=basic $quick $root/examples/quick_game/Main.qml"
  "qml-threaded-rect   -                   x11      -      Left,Right  env QSG_RENDER_LOOP=threaded $quick $work/qml-reference/Main.qml"
  "qml-threaded-shift  qml-threaded-rect   x11      n      Left,Right  env QSG_RENDER_LOOP=threaded $quick $root/examples/quick_game/Main.qml"
)

# KEYS_TARGETS=PATTERN keeps only the targets whose names match (grep -E);
# a reference left out is an error of key_latency's.
if [[ -n ${KEYS_TARGETS:-} ]]; then
  kept=()
  for line in "${targets[@]}"; do
    grep -Eq -- "$KEYS_TARGETS" <<<"${line%% *}" && kept+=("$line")
  done
  targets=("${kept[@]}")
fi

if $names; then
  for line in "${targets[@]}"; do
    read -r name reference _ <<<"$line"
    echo "$name $reference"
  done
  exit 0
fi

# The example's QML with the stand-in board instead of the module.
"$here/quick_reference/make.sh" "$work/qml-reference" || fail "no QML reference"
# The programs and compositors started, stopped in the reverse order.
started=()
stop_started() {
  local index
  for ((index = ${#started[@]} - 1; index >= 0; index--)); do stop_pid "${started[index]}"; done
  started=()
}
trap 'stop_started; end_work' EXIT

# Wide enough for all windows side by side.
start_private_xvfb "$work" 10 "$((${#targets[@]} * 600))x700x24" || fail "the X server did not start"
mkdir -m 700 "$work/runtime"
# No sound server, and none started on the programs' behalf.
export XDG_RUNTIME_DIR="$work/runtime" PULSE_SERVER="unix:$work/no-sound-server"
unset WAYLAND_DISPLAY

# The visible window of the process, once the same one has stayed for a
# moment: Qt Quick's window has now and then been made anew as it started,
# the first one gone before it could be watched.
find_window() {
  local pid=$1 found="" again tries
  for ((tries = 0; tries < 10; tries++)); do
    found=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || found=""
    sleep 0.3
    again=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || again=""
    if [[ -n $found && $found == "$again" ]] && xdotool getwindowgeometry "$found" >/dev/null 2>&1; then
      echo "$found"
      return 0
    fi
  done
  return 1
}

# Starts a target's command and sets window to the id of the X window to
# watch.
start_target() {
  local index=$1 how=$2
  shift 2
  local pid
  case $how in
    x11)
      QT_QPA_PLATFORM=xcb "$@" >"$work/target-$index.log" 2>&1 &
      pid=$!
      started+=("$pid")
      window=$(find_window "$pid") || fail "no window from: $* (see its output: $(tail -n 3 "$work/target-$index.log"))"
      ;;
    wayland)
      local socket=plumo-keys-$index log=$work/compositor-$index.log
      weston --backend=x11-backend.so --use-pixman --width="${wayland_size[0]}" --height="${wayland_size[1]}" \
        --shell=kiosk-shell.so --socket="$socket" --idle-time=0 --no-config --log="$log" >/dev/null 2>&1 &
      started+=("$!")
      retry_for "$start_timeout" test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start (see $log)"
      # The compositor names the X window of its output in its log.
      window=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$log" | head -n 1)
      [[ -n $window ]] || fail "the compositor's log names no X window"
      WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@" >"$work/target-$index.log" 2>&1 &
      started+=("$!")
      ;;
    *) fail "a target is shown through x11 or wayland, not $how" ;;
  esac
}

target_arguments=()
index=0
for line in "${targets[@]}"; do
  read -r name reference how start keys rest <<<"$line"
  read -ra command <<<"$rest"
  start_target "$index" "$how" "${command[@]}"
  target_arguments+=("$name:$reference:$start:$keys:$window")
  index=$((index + 1))
done

echo "Key to screen: $presses presses in each target, $block at a time, in turn..."
# KEYS_SAMPLES=FILE keeps every time measured, a line each: target, milliseconds,
# place in its block.
"$build/bench/key_latency" --presses "$presses" --block "$block" --goal "$goal" --wait "$start_timeout" \
  ${KEYS_SAMPLES:+--samples "$KEYS_SAMPLES"} "${target_arguments[@]}"
