#!/usr/bin/env bash
# The end of the program whatever the sound server does: stopped before the
# first sound, frozen in the middle of one, or not there at all. In each
# case the program's event loop ends where the game's E key would end it,
# and the process must be gone, with its exit status, within a second. This
# is a deadline for a hang, not a speed figure. With no server, the program
# says so in one line and stays silent.
#   sound_exit_e2e.sh HELPER
# HELPER is the sound_e2e_helper program, with the audio module beside it.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

helper=$1

readonly start_timeout=20         # seconds for the server
readonly case_timeout=60          # seconds before a case counts as hung
readonly exit_limit_us=1000000    # from the end of the loop to the end of the process
readonly play_seconds=1

begin_work sound-exit player_pid pulse_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/player.err" ]] && tail -n 5 "$work/player.err" >&2
  exit 1
}

unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS || true
start_private_pulse "$work" "$start_timeout" || fail "the sound server did not start"
"$helper" tone 10 "$work/long.wav"

# Starts the helper with the given arguments in the background; one that
# hangs is killed after case_timeout seconds.
start_player() {
  timeout --kill-after=5 "$case_timeout" "$helper" "$@" >"$work/player.out" 2>"$work/player.err" &
  player_pid=$!
}

# Waits for the helper and checks that it ended cleanly and soon after its
# loop did.
expect_quick_exit() {
  local name=$1 status=0 ended now
  wait "$player_pid" || status=$?
  now=${EPOCHREALTIME/./}
  player_pid=""
  ((status != 124 && status != 137)) || fail "$name: the program hangs"
  ((status == 0)) || fail "$name: exit status $status"
  ended=$(sed -n 's/^ended //p' "$work/player.out")
  [[ -n "$ended" ]] || fail "$name: the loop did not end"
  local took=$((now - ended))
  ((took < exit_limit_us)) || fail "$name: the process ended $((took / 1000)) ms after its loop"
  echo "ok: $name: ended $((took / 1000)) ms after its loop"
}

# The server stopped while a sound plays.
start_player play $play_seconds "$work/long.wav"
playing() { pactl list short sink-inputs | grep -q .; }
retry_for "$start_timeout" playing || fail "no sound started"
kill -STOP "$pulse_pid"
expect_quick_exit "server frozen in the middle of a sound"

# The server stopped before the first sound: connecting never completes.
start_player play $play_seconds "$work/long.wav"
expect_quick_exit "server stopped before the first sound"
kill -CONT "$pulse_pid"
retry_for "$start_timeout" pactl info || fail "the sound server did not come back"

# No server: one line at the first sound, none for the next ones.
PULSE_SERVER="unix:$work/no-server" start_player spaced $play_seconds \
  "$work/long.wav" "$work/long.wav" "$work/long.wav"
expect_quick_exit "no sound server"
lines=$(grep -c . "$work/player.err" || true)
reason=$(grep -c '^plumo: no sound: cannot reach the sound server (' "$work/player.err" || true)
((lines == 1 && reason == 1)) || fail "expected one line saying there is no sound server, got:
$(cat "$work/player.err")"
echo "ok: no sound server: $(cat "$work/player.err")"

echo "all exit cases passed"
