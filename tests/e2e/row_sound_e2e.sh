#!/usr/bin/env bash
# Plays the real game until it removes a row (play_to_row.py), recording a
# private sound server's null sink: the row sound must be heard, and E then
# ends the game with exit status 0.
#   row_sound_e2e.sh PLUMO XWD_PROBE SOUND_HELPER
# Only start_game and find_window know the platform: a run of another build
# (under Wine, say) replaces those two.
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"

plumo=$1
probe=$2
helper=$3

readonly sink=plumo_test
readonly rate=44100
readonly start_timeout=30    # seconds for the servers and the window
readonly play_timeout=200    # seconds for the player to remove a row
readonly exit_timeout=10
readonly sound_seconds=1.5   # lets the row sound reach the recording
readonly sound_peak=1000     # a sound is louder than this
# The alert and the beep are loud for less than 0.1 s, the row sound for
# over 0.2 s.
readonly min_loud_samples=$((rate / 8))

begin_work row plumo_pid recorder_pid pulse_pid xvfb_pid

# Starts the game in the background; sets plumo_pid.
start_game() {
  "$plumo" >"$work/plumo.log" 2>&1 &
  plumo_pid=$!
}

# Prints the id of the game's window once it shows.
find_window() { xdotool search --onlyvisible --name '^Plumo$' | head -n 1; }

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/last.xwd" ]] && "$probe" png "$work/last.xwd" "$PWD/row_sound_failure.png" &&
    echo "last screenshot: $PWD/row_sound_failure.png" >&2
  [[ -f "$work/plumo.log" ]] && tail -n 20 "$work/plumo.log" >&2
  exit 1
}

start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
start_private_pulse "$work" "$start_timeout" "$sink" || fail "the sound server did not start"

parec --device="$sink.monitor" --format=s16le --rate=$rate --channels=1 --raw \
  --latency-msec=20 "$work/monitor.raw" 2>"$work/recorder.log" &
recorder_pid=$!
recorded() { stat -c %s "$work/monitor.raw" 2>/dev/null || echo 0; }
flowing() { (($(recorded) > rate / 5)); }
retry_for "$start_timeout" flowing || fail "the recorder got no data"

start_game
window_shows() { [[ -n $(find_window) ]]; }
retry_for "$start_timeout" window_shows || fail "the game's window did not show"
window=$(find_window)
xdotool windowfocus --sync "$window" || true

started=$SECONDS
python3 "$here/play_to_row.py" "$window" "$probe" --timeout "$play_timeout" --last-shot "$work/last.xwd" ||
  fail "no row removed"
echo "played for $((SECONDS - started)) s"

sleep "$sound_seconds"
read -r count peak loud < <("$helper" level "$work/monitor.raw" 0 "$(recorded)" "$sound_peak")
((peak > sound_peak && loud >= min_loud_samples)) ||
  fail "no row sound: peak $peak, $loud loud samples of $count"
echo "ok: the row sound (peak $peak, $loud loud samples)"

xdotool key e
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "E did not end the game"
plumo_pid=""
((exit_status == 0)) || fail "the game ended with exit status $exit_status"
echo "row sound e2e: passed"
