#!/usr/bin/env bash
# Plays sounds through the sound player into a private sound server with a
# null sink, records the sink's monitor, and checks each case for sound or
# silence.
#   sound_e2e.sh HELPER WAVE_DIR
# HELPER is the sound_e2e_helper program, WAVE_DIR the directory holding the
# game's "Line Done.wav" and "Game Over.wav".
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/harness.sh"

helper=$1
wave_dir=$2

readonly sink=plumo_test
readonly rate=44100
readonly bytes_per_second=$((rate * 2))  # mono, 16 bits
readonly play_seconds=0.8                # how long each case keeps playing
readonly settle_seconds=0.3              # lets the last sound reach the monitor
readonly start_timeout=20                # seconds for the server and the recorder
readonly case_timeout=30                 # seconds before a case counts as hung
readonly sound_peak=1000                 # a case is heard above this magnitude
readonly silence_peak=16                 # and silent at or below this one
readonly min_case_samples=$((rate / 2))  # a case must have recorded this much

work=$(mktemp -d "${TMPDIR:-/tmp}/plumo-sound.XXXXXX")
server_pid=""
recorder_pid=""

cleanup() {
  stop_pid "$recorder_pid"
  stop_pid "$server_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/server.log" ]] && tail -n 20 "$work/server.log" >&2
  exit 1
}

# Waits up to start_timeout seconds for the command to succeed.
wait_for() { retry_for "$start_timeout" "$@"; }

# A server of our own: its own home, runtime directory and socket, no default
# configuration, one null sink, no autospawn of any other server.
mkdir -m 700 "$work/home" "$work/runtime"
printf 'autospawn = no\n' >"$work/client.conf"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PULSE_RUNTIME_PATH="$work/runtime"
export PULSE_STATE_PATH="$work/home" PULSE_CLIENTCONFIG="$work/client.conf"
export PULSE_SERVER="unix:$work/native"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS || true
pulseaudio --daemonize=no --system=false -n --exit-idle-time=-1 --use-pid-file=false \
  --disable-shm=yes --log-target=file:"$work/server.log" \
  --load="module-null-sink sink_name=$sink rate=$rate" \
  --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  >"$work/server.out" 2>&1 &
server_pid=$!
wait_for pactl info || fail "the sound server did not start"

# One recording for all cases; each case is the part of it written meanwhile.
parec --device="$sink.monitor" --format=s16le --rate=$rate --channels=1 --raw \
  --latency-msec=20 "$work/monitor.raw" 2>"$work/recorder.log" &
recorder_pid=$!
recorded() { stat -c %s "$work/monitor.raw" 2>/dev/null || echo 0; }
flowing() { (($(recorded) > bytes_per_second / 10)); }
wait_for flowing || fail "the recorder got no data"

# Files for the cases: real waves under names that are not played, and names
# that are played but hold no playable wave.
cp "$wave_dir/Line Done.wav" "$work/tone.wave"
cp "$wave_dir/Line Done.wav" "$work/tone.mp3"
cp "$wave_dir/Line Done.wav" "$work/tone"
mkdir "$work/folder.wav"
cp "$wave_dir/Line Done.wav" "$work/folder.wav/tone"
ln -s "$wave_dir/Line Done.wav" "$work/tone.wav"
too_long="$work/tone.wav"
while ((${#too_long} < 251)); do too_long="/$too_long"; done
printf 'no wave here\n' >"$work/text.wav"
: >"$work/empty.wav"
head -c 44 "$wave_dir/Line Done.wav" >"$work/header.wav"
mkfifo "$work/pipe.wav"
ln -s /dev/zero "$work/zero.wav"

failures=0
# check NAME EXPECTED HELPER-ARGS...: EXPECTED is sound or silence.
check() {
  local name=$1 expected=$2
  shift 2
  local from to count peak heard=no
  from=$(recorded)
  timeout "$case_timeout" "$helper" "$@" || fail "$name: the player failed or hung"
  sleep "$settle_seconds"
  to=$(recorded)
  read -r count peak < <("$helper" level "$work/monitor.raw" "$from" "$to")
  ((count >= min_case_samples)) || fail "$name: only $count samples recorded"
  if ((peak > sound_peak)); then
    heard=sound
  elif ((peak <= silence_peak)); then
    heard=silence
  fi
  if [[ "$heard" == "$expected" ]]; then
    echo "ok: $name: $expected (peak $peak)"
  else
    echo "FAIL: $name: expected $expected, peak $peak" >&2
    failures=$((failures + 1))
  fi
}

check "the row sound" sound play $play_seconds "$wave_dir/Line Done.wav"
check "the end sound, then both again while it plays" sound play $play_seconds \
  "$wave_dir/Game Over.wav" "$wave_dir/Line Done.wav" "$wave_dir/Game Over.wav"
check "waves under names that are not played" silence play $play_seconds \
  "$work/tone.wave" "$work/tone.mp3" "$work/tone" "$work/folder.wav/tone" "$too_long"
check "missing or no file: the alert" sound play $play_seconds \
  "$work/missing.wav" "$work/folder.wav" "$work/pipe.wav" "$work/zero.wav"
check "no wave inside: the alert" sound play $play_seconds \
  "$work/text.wav" "$work/empty.wav" "$work/header.wav"
check "the beep" sound beep $play_seconds

((failures == 0)) || exit 1
echo "all sound cases passed"
