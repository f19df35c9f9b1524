#!/usr/bin/env bash
# Plays sounds through the sound player into a private sound server with a
# null sink, records the sink's monitor, and checks each case for sound or
# silence, the stream's properties, and where the program finds its module
# and sounds.
#   sound_e2e.sh HELPER WAVE_DIR STRAY_MODULE
# HELPER is the sound_e2e_helper program, WAVE_DIR the directory holding the
# game's "Line Done.wav" and "Game Over.wav", STRAY_MODULE a module under the
# audio module's file name that leaves a marker file when loaded.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

helper=$(realpath "$1")
wave_dir=$(realpath "$2")
stray_module=$(realpath "$3")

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
# The alert is loud for less than 0.1 s, the game's sounds for over 0.2 s.
readonly min_file_loud_samples=$((rate / 8))

begin_work sound player_pid recorder_pid pulse_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/pulse-server.log" ]] && tail -n 20 "$work/pulse-server.log" >&2
  exit 1
}

# Waits up to start_timeout seconds for the command to succeed.
wait_for() { retry_for "$start_timeout" "$@"; }

unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS || true
start_private_pulse "$work" "$start_timeout" "$sink" || fail "the sound server did not start"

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
# A real wave that is larger than a short sound may be, and a sparse one.
"$helper" tone 200 "$work/large.wav"
truncate -s 2G "$work/sparse.wav"

# The game's program, module and sounds in a directory whose name is no
# valid text, started from a working directory where a module is planted.
odd_dir="$work/$(printf 'game-\xff\xfe')"
mkdir "$odd_dir" "$work/cwd"
cp "$helper" "$(dirname "$helper")/libplumo_audio.so" "$wave_dir/Line Done.wav" "$wave_dir/Game Over.wav" "$odd_dir/"
odd_helper="$odd_dir/$(basename "$helper")"
cp "$stray_module" "$work/cwd/libplumo_audio.so"
export PLUMO_TEST_MARKER="$work/stray-module-loaded"
# The planted module does leave the marker when something loads it.
LD_PRELOAD="$work/cwd/libplumo_audio.so" env true
[[ -f "$PLUMO_TEST_MARKER" ]] || fail "the planted module leaves no marker"
rm "$PLUMO_TEST_MARKER"

failures=0
# A case is what was recorded from begin_case to end_case NAME EXPECTED:
# EXPECTED is sound, file (a sound longer than the alert) or silence.
begin_case() { case_from=$(recorded); }
end_case() {
  local name=$1 expected=$2 to count peak loud heard=no
  sleep "$settle_seconds"
  to=$(recorded)
  read -r count peak loud < <("$helper" level "$work/monitor.raw" "$case_from" "$to" "$sound_peak")
  ((count >= min_case_samples)) || fail "$name: only $count samples recorded"
  if ((peak > sound_peak)); then
    heard=sound
    [[ "$expected" == file ]] && ((loud >= min_file_loud_samples)) && heard=file
  elif ((peak <= silence_peak)); then
    heard=silence
  fi
  if [[ "$heard" == "$expected" ]]; then
    echo "ok: $name: $expected (peak $peak, $loud loud samples)"
  else
    echo "FAIL: $name: expected $expected, peak $peak, $loud loud samples" >&2
    failures=$((failures + 1))
  fi
}

# check NAME EXPECTED HELPER-ARGS...: runs the helper from $work/cwd as one
# case; what it says on standard error is kept in $work/case.err.
check() {
  local name=$1 expected=$2
  shift 2
  begin_case
  local status=0
  (cd "$work/cwd" && timeout "$case_timeout" "$@" >/dev/null 2>"$work/case.err") || status=$?
  cat "$work/case.err" >&2
  ((status == 0)) || fail "$name: the player failed or hung"
  end_case "$name" "$expected"
}

# expect_said NAME COUNT TEXT: the last case said TEXT on COUNT lines.
expect_said() {
  local said
  said=$(grep -cF -- "$3" "$work/case.err" || true)
  if ((said == $2)); then
    echo "ok: $1: $2 line(s) saying \"$3\""
  else
    echo "FAIL: $1: $said line(s) saying \"$3\", expected $2" >&2
    failures=$((failures + 1))
  fi
}

check "the row sound" file "$helper" play $play_seconds "$wave_dir/Line Done.wav"
check "the end sound, then both again while it plays" file "$helper" play $play_seconds \
  "$wave_dir/Game Over.wav" "$wave_dir/Line Done.wav" "$wave_dir/Game Over.wav"
check "waves under names that are not played" silence "$helper" play $play_seconds \
  "$work/tone.wave" "$work/tone.mp3" "$work/tone" "$work/folder.wav/tone" "$too_long"
check "missing or no file: the alert" sound "$helper" play $play_seconds \
  "$work/missing.wav" "$work/folder.wav" "$work/pipe.wav" "$work/zero.wav"
check "no wave inside: the alert" sound "$helper" play $play_seconds \
  "$work/text.wav" "$work/empty.wav" "$work/header.wav"
check "larger than 16 MiB: the alert" sound "$helper" play $play_seconds "$work/large.wav" "$work/sparse.wav"
check "the beep" sound "$helper" beep $play_seconds
check "a program directory that is no valid text: its own sounds" file \
  "$odd_helper" beside $play_seconds "Game Over.wav"
[[ ! -e "$PLUMO_TEST_MARKER" ]] || fail "the module planted in the working directory was loaded"

# Only "/" separates the parts of the program's path: a program called
# 'plu:mo' or 'plu\mo' finds the sounds beside it.
for name in 'plu:mo' 'plu\mo'; do
  mkdir "$work/named"
  cp "$(dirname "$helper")/libplumo_audio.so" "$wave_dir/Game Over.wav" "$work/named/"
  cp "$helper" "$work/named/$name"
  check "a program called $name: its own sounds" file "$work/named/$name" beside $play_seconds "Game Over.wav"
  rm -r "$work/named"
done

# The program's directory removed and made again, with a module planted in
# it, between the start and the first sound: the module taken at the start
# plays.
again="$work/again"
mkdir "$again"
cp "$helper" "$(dirname "$helper")/libplumo_audio.so" "$wave_dir/Game Over.wav" "$again/"
begin_case
(cd "$work/cwd" && exec timeout "$case_timeout" "$again/$(basename "$helper")" later $play_seconds "$work/go" \
  "Game Over.wav" >"$work/later.out") &
player_pid=$!
ready() { grep -q '^ready$' "$work/later.out"; }
wait_for ready || fail "the player did not start"
rm -r "$again"
mkdir "$again"
cp "$stray_module" "$again/libplumo_audio.so"
cp "$wave_dir/Game Over.wav" "$again/"
touch "$work/go"
wait "$player_pid" || fail "the player failed or hung"
player_pid=""
end_case "the program's directory made again before the first sound: the module of the start" file
[[ ! -e "$PLUMO_TEST_MARKER" ]] || fail "the module planted in the program's directory made again was loaded"

# Waves the sound server takes only with a map of their channels, and one
# faster than it takes at all, which is refused with a word.
for channels in 7 8; do
  "$helper" tone 1 "$work/channels-$channels.wav" $channels $rate
  check "$channels channels" file "$helper" play $play_seconds "$work/channels-$channels.wav"
  expect_said "$channels channels" 0 "plumo:"
done
"$helper" tone 1 "$work/768kHz.wav" 1 768000
check "768 kHz: the alert" sound "$helper" play $play_seconds "$work/768kHz.wav"
expect_said "768 kHz" 1 "768kHz.wav holds no sound that can be played (a rate of 768000 Hz"

# A program that takes in the sound player shows in the mixers under its own
# name, not the game's; without a desktop entry's id it claims none.
"$helper" tone 3 "$work/long.wav"
"$helper" play 2 "$work/long.wav" >/dev/null &
player_pid=$!
playing() { pactl list sink-inputs | grep -q 'application.name = "sound_e2e_helper"'; }
wait_for playing || fail "no stream of the player appeared under its own name"
pactl list sink-inputs >"$work/sink-inputs"
wait "$player_pid" || fail "the player failed"
player_pid=""
if grep -qF 'media.role = "game"' "$work/sink-inputs"; then
  echo "ok: the stream has media.role \"game\""
else
  echo "FAIL: the stream lacks media.role \"game\"" >&2
  failures=$((failures + 1))
fi
if grep -qE 'application\.(id|icon_name) = |"Plumo"' "$work/sink-inputs"; then
  echo "FAIL: the stream claims the game's name, or an id" >&2
  failures=$((failures + 1))
else
  echo "ok: the stream claims no name or id but its own"
fi

((failures == 0)) || exit 1
echo "all sound cases passed"
