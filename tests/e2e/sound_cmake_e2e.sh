#!/usr/bin/env bash
# The sound's CMake side, built for real in temporary directories:
#  1. the game's installed layout (from the given build tree);
#  2. a host project (tests/e2e/sound_host) that takes Plumo in with
#     add_subdirectory under a multi-configuration generator: the module and
#     the sound files sit beside its program in build/Debug/, and a program
#     installed with no module beside it finds the one installed with Plumo;
#  3. the same host with the two targets that an installed package provides
#     as imported targets;
#  4. Plumo without sound (PLUMO_WITH_SOUND=OFF): configured without looking
#     for the sound server, built, and every sound silent with one warning;
#  5. the same host finding the Plumo of case 1 with find_package, after its
#     prefix (outside /usr) was moved: the module is beside its program, and
#     a player with none beside it plays through the one that find_package
#     found, heard through a private sound server, and is silent without it.
#   sound_cmake_e2e.sh SOURCE_DIR BUILD_DIR LEVEL_HELPER
# LEVEL_HELPER is the sound test's helper, for its "level" command.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2
helper=$3
host="$source_dir/tests/e2e/sound_host"

begin_work sound-cmake recorder_pid pulse_pid

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok: $*"; }
# Runs a configure or build step quietly; shows its output when it fails.
quietly() {
  "$@" >"$work/step.log" 2>&1 || { tail -n 30 "$work/step.log" >&2; fail "$*"; }
}
expect_files() {
  local dir=$1 name
  shift
  for name in "$@"; do [[ -f "$dir/$name" ]] || fail "$dir/$name is missing"; done
}
# The player said one line on standard error ($work/player.err), which starts
# with the given text.
expect_said() {
  local expected=$1 lines
  lines=$(grep -c . "$work/player.err" || true)
  ((lines == 1)) && grep -q "^$expected" "$work/player.err" ||
    fail "expected one line starting '$expected', got:
$(cat "$work/player.err")"
}
# Runs the host player, which must say one line starting with the given text.
expect_one_line() {
  local program=$1 expected=$2
  "$program" >/dev/null 2>"$work/player.err" || fail "$program failed"
  expect_said "$expected"
}

export PULSE_SERVER="unix:$work/no-sound-server" XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY || true
jobs=${PLUMO_TEST_JOBS:-2}

# 1. The game's layout: program, sound files and module in one directory.
quietly cmake --install "$build_dir" --prefix "$work/game"
program_dir=$(dirname "$(readlink -f "$work/game/bin/plumo")")
[[ "$program_dir" == "$work/game/lib"*"/plumo" ]] || fail "bin/plumo leads to $program_dir"
expect_files "$program_dir" plumo libplumo_audio.so "Line Done.wav" "Game Over.wav"
ok "the game installs its program, sounds and module into $(basename "$(dirname "$program_dir")")/plumo"

# 2. A host under a multi-configuration generator, which installs Plumo's
# files with its own (PLUMO_INSTALL: a subproject installs nothing by itself).
prefix="$work/prefix"
quietly cmake -S "$host" -B "$work/multi" -G "Ninja Multi-Config" \
  -DPLUMO_SOURCE_DIR="$source_dir" -DCMAKE_INSTALL_PREFIX="$prefix" -DPLUMO_INSTALL=ON
quietly cmake --build "$work/multi" --config Debug -j "$jobs"
expect_files "$work/multi/Debug" host_program libplumo_audio.so "Line Done.wav" "Game Over.wav"
[[ ! -e "$work/multi/libplumo_audio.so" ]] || fail "the module went to the build directory, not beside the program"
ok "multi-configuration build: the module and the sounds are beside build/Debug/host_program"
quietly cmake --install "$work/multi" --config Debug
expect_files "$prefix/bin" host_program libplumo_audio.so "Line Done.wav" "Game Over.wav"
compgen -G "$prefix/lib*/plumo/libplumo_audio.so" >/dev/null || fail "no module in $prefix/lib*/plumo"
ok "install: beside the program with DESTINATION, and in Plumo's own directory"
[[ ! -e "$prefix/player/libplumo_audio.so" ]] || fail "a module lies beside the installed player"
expect_one_line "$prefix/player/host_player" "plumo: no sound: cannot reach the sound server"
ok "a host program with no module beside it loads the installed one"

# 3. The functions with the targets of an installed package.
mapfile -t files <"$work/multi/plumo-files-Debug.txt"
quietly cmake -S "$host" -B "$work/imported" -G Ninja -DPLUMO_SOURCE_DIR="$source_dir" \
  -DPLUMO_IMPORTED_AUDIO="${files[0]}" -DPLUMO_IMPORTED_MAKE_WAVES="${files[1]}"
quietly cmake --build "$work/imported" -j "$jobs"
expect_files "$work/imported" host_program libplumo_audio.so "Line Done.wav" "Game Over.wav"
ok "with imported targets: the module and the sounds are beside the program"

# 4. Without sound. A pkg-config that notes every question shows that
# nothing asks for the sound server's files.
real_pkg_config=$(command -v pkg-config) || fail "no pkg-config"
mkdir "$work/bin"
printf '#!/bin/sh\necho "$*" >>"%s/pkg-config.log"\nexec "%s" "$@"\n' "$work" "$real_pkg_config" >"$work/bin/pkg-config"
chmod +x "$work/bin/pkg-config"
: >"$work/pkg-config.log"
PATH="$work/bin:$PATH" quietly cmake -S "$host" -B "$work/silent" -G Ninja \
  -DPLUMO_SOURCE_DIR="$source_dir" -DPLUMO_WITH_SOUND=OFF -DPKG_CONFIG_EXECUTABLE="$work/bin/pkg-config"
! grep -qi pulse "$work/pkg-config.log" "$work/silent/CMakeCache.txt" ||
  fail "configuring without sound looked for the sound server"
quietly cmake --build "$work/silent" -j "$jobs" --target host_player
! grep -q plumo_audio "$work/silent/build.ninja" || fail "there is an audio module to build without sound"
expect_one_line "$work/silent/host_player" "plumo: no sound: built without sound output"
ok "without sound: no sound server looked for, silent with one warning"

# 5. find_package from a moved prefix, and sound heard.
prefix="$work/moved"
mv "$work/game" "$prefix"
quietly cmake -S "$host" -B "$work/found" -G Ninja -DPLUMO_FIND_PACKAGE=ON -DCMAKE_PREFIX_PATH="$prefix"
quietly cmake --build "$work/found" -j "$jobs"
expect_files "$work/found" host_program libplumo_audio.so "Line Done.wav" "Game Over.wav"
ok "find_package from a moved prefix: the module and the sounds are beside the program"

readonly sink=plumo_test rate=44100
readonly sound_peak=1000 silence_peak=16 # heard above the one, silent at or below the other
readonly min_samples=$((rate / 4))
mkdir "$work/alone"
cp "$work/found/host_player" "$work/alone/"
start_private_pulse "$work" 20 "$sink" || fail "the sound server did not start"
parec --device="$sink.monitor" --format=s16le --rate=$rate --channels=1 --raw \
  --latency-msec=20 "$work/monitor.raw" 2>"$work/recorder.log" &
recorder_pid=$!
recorded() { stat -c %s "$work/monitor.raw" 2>/dev/null || echo 0; }
flowing() { (($(recorded) > 0)); }
retry_for 20 flowing || fail "the recorder got no data"
# Runs the player from $work and sets peak to the loudest sample recorded
# meanwhile; what it said is in $work/player.err.
play() {
  local from count
  from=$(recorded)
  (cd "$work" && "$work/alone/host_player") >/dev/null 2>"$work/player.err" || fail "the player failed"
  sleep 0.3
  read -r count peak _ < <("$helper" level "$work/monitor.raw" "$from" "$(recorded)")
  ((count >= min_samples)) || fail "only $count samples recorded"
}
play
((peak > sound_peak)) || fail "the player with the module where find_package found it was not heard (peak $peak):
$(cat "$work/player.err")"
[[ ! -s "$work/player.err" ]] || fail "the player warned: $(cat "$work/player.err")"
heard=$peak
module=$(compgen -G "$prefix/lib*/plumo/libplumo_audio.so")
mv "$module" "$work/module.so"
play
((peak <= silence_peak)) || fail "the player was heard without its module (peak $peak)"
expect_said "plumo: no sound: "
ok "the player plays through the module where find_package found it, heard (peak $heard), and is silent without it"

echo "all sound CMake cases passed"
