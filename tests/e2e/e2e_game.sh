#!/usr/bin/env bash
# Plays the real program under a private X server: it starts, shows its
# window, moves the piece with the arrows, pauses and resumes with P, handles
# keys that queued up while it was stopped, and ends with E. Then, in a run
# of its own for each case, the end (SIGTERM, a close request, E) beats the
# keys that queued up with it.
#   e2e_game.sh PLUMO XWD_PROBE CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"
source "$(dirname "$0")/piece_moves.sh"

plumo=$1
probe=$2
close_request=$3

readonly client_width=386 client_height=555
readonly well="0 0 384 512"        # the board's cells inside the window
readonly score_text="4 516 183 29"  # inside the sunken borders of the two texts
readonly minutes_text="195 516 183 29"
readonly cell=16
readonly start_timeout=30           # seconds for the server and the window
readonly change_timeout=5           # seconds for a key to show on the screen
readonly still_seconds=2.5          # a paused board must not change for this long
readonly pause_tries=3              # the P key may still be on its way at first
readonly exit_timeout=10
readonly queued_pauses=15
# Rows 25 to 32 of the well, empty this early in the game: with the grid on,
# they show 7 rows of 23 white dots.
readonly empty_rows="0 384 384 128"
readonly empty_row_dots=$((7 * 23))

begin_work game plumo_pid xvfb_pid

fail() {
  echo "FAIL: $*" >&2
  # Keeps the last screenshot to look at.
  [[ -f "$work/shot.xwd" ]] && "$probe" png "$work/shot.xwd" "$PWD/e2e_game_failure.png" &&
    echo "last screenshot: $PWD/e2e_game_failure.png" >&2
  [[ -f "$work/plumo.log" ]] && tail -n 20 "$work/plumo.log" >&2
  exit 1
}

# A private X server on a display number that it picks itself.
start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"

# Starts the program and waits for its window; sets plumo_pid and window.
start_game() {
  # No sound server: playback stays silent, and none is started on our behalf.
  XDG_RUNTIME_DIR="$work" PULSE_SERVER="unix:$work/no-sound-server" "$plumo" >"$work/plumo.log" 2>&1 &
  plumo_pid=$!
  retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "no window titled Plumo"
  window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
  xdotool windowfocus --sync "$window"
}

# Waits until the empty rows show the given number of grid dots.
expect_grid_dots() {
  retry_for "$change_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
    (( \$('$probe' count '$work/shot.xwd' $empty_rows FFFFFF 0) == $1 ))"
}

# Stops the program until the given commands have queued their keys and
# requests for it.
while_stopped() {
  kill -STOP "$plumo_pid"
  retry_for "$change_timeout" grep -q '^State:.*stopped' "/proc/$plumo_pid/status" || fail "the program did not stop"
  "$@"
  kill -CONT "$plumo_pid"
}

# Waits for the program to end; fails unless it ends with status 0.
expect_end() {
  wait_for_exit "$plumo_pid" "$exit_timeout" || fail "$1: the program did not end"
  plumo_pid=""
  ((exit_status == 0)) || fail "$1: the program ended with exit status $exit_status"
}

start_game
[[ $(xdotool getwindowname "$window") == Plumo ]] || fail "the window is titled $(xdotool getwindowname "$window")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH x $HEIGHT" == "$client_width x $client_height" ]] ||
  fail "client area is $WIDTH x $HEIGHT, not $client_width x $client_height"

# The well is black but for the falling piece; both texts show lime letters.
retry_for "$start_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
  (( \$('$probe' count '$work/shot.xwd' $score_text 00FF00 96) > 0 ))" || fail "no score text"
black=$("$probe" count "$work/shot.xwd" $well 000000 0)
((black > 384 * 512 * 9 / 10)) || fail "the well is not black: $black black pixels"
for text in "$score_text" "$minutes_text"; do
  lime=$("$probe" count "$work/shot.xwd" $text 00FF00 96)
  ((lime > 20)) || fail "no lime letters in the status text at $text"
done

# Home brings the whole piece into the well, so that its width stays the
# same while it falls on.
xdotool key Home
for ((tries = change_timeout * 10; tries > 0; tries--)); do
  shot
  read -r x y w h < <(piece_bounds)
  ((y >= cell)) && break
  sleep 0.1
done
((y >= cell)) || fail "Home did not bring the piece down"

expect_shift Left $((-cell))
expect_shift Right "$cell"

# P stops the falling: the window stays the same for a while.
xdotool key p
paused=no
for ((try = 0; try < pause_tries; try++)); do
  shot still
  sleep "$still_seconds"
  shot
  if [[ $("$probe" diff "$work/still.xwd" "$work/shot.xwd" 0 0 $client_width $client_height) == 0 ]]; then
    paused=yes
    break
  fi
done
[[ $paused == yes ]] || fail "the board kept changing after P"

# P again: the piece falls on.
xdotool key p
retry_for "$change_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
  (( \$('$probe' diff '$work/still.xwd' '$work/shot.xwd' $well) > 0 ))" || fail "the piece did not fall after P"

# Keys that queue up while the program cannot read them are handled one at
# a time, in order: an odd number of P leaves the game paused, and the G
# behind them shows the grid dots at once, without waiting for another event.
# shellcheck disable=SC2046 # one word for each key
while_stopped xdotool key --delay 0 $(printf 'p %.0s' $(seq "$queued_pauses")) g
expect_grid_dots "$empty_row_dots" || fail "the G behind $queued_pauses queued P did not show the grid"
shot still
sleep "$still_seconds"
shot
[[ $("$probe" diff "$work/still.xwd" "$work/shot.xwd" 0 0 $client_width $client_height) == 0 ]] ||
  fail "the board kept changing after $queued_pauses queued P"
xdotool key p
retry_for "$change_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
  (( \$('$probe' diff '$work/still.xwd' '$work/shot.xwd' $well) > 0 ))" || fail "the piece did not fall after P"

# E ends the program with exit code 0.
xdotool key e
expect_end E

# Keys that queue up with the end are dropped: the end comes first. Each
# case: the state when the program is stopped, what happens after it goes on
# again, and what queues up meanwhile, in that order: SIGTERM, a close
# request, keys. A pause that goes on lasts until a key that comes later.
end_cases=(
  "playing ends       p term"
  "playing ends       term p"
  "playing ends       close p"
  "playing ends       p close"
  "paused  ends       p term"
  "paused  ends       term p"
  "paused  pauses-on  close p"
  "paused  pauses-on  e p"
)
# Sends each step in turn: term, close, or a key.
queue() {
  local step
  for step in "$@"; do
    case $step in
      term) kill -TERM "$plumo_pid" ;;
      close) "$close_request" "$window" ;;
      *) xdotool key "$step" ;;
    esac
  done
}
for end_case in "${end_cases[@]}"; do
  read -r state outcome steps <<<"$end_case"
  start_game
  if [[ $state == paused ]]; then
    # The G is handed over only once the P before it has paused the game.
    xdotool key p g
    expect_grid_dots "$empty_row_dots" || fail "$end_case: P G did not show the grid"
  fi
  # shellcheck disable=SC2086 # one word for each step
  while_stopped queue $steps
  if [[ $outcome == pauses-on ]]; then
    # Keys still act in the pause; had the queued P been handed over, the
    # program would have ended before this G.
    xdotool key g
    expect_grid_dots 0 || fail "$end_case: the pause did not go on, or G did not act in it"
    kill -0 "$plumo_pid" 2>/dev/null || fail "$end_case: the program ended in the pause"
    xdotool key p
  fi
  expect_end "$end_case"
done
echo "e2e game: passed"
