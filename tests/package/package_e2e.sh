#!/usr/bin/env bash
# The Debian packages, each unpacked alone into a fresh root. The game's
# (with the audio module's, its one dependency of ours) holds everything the
# game needs, its program is stripped and has no run path, and the program
# unpacked from it starts, shows its window under a private X server, plays
# the beep (B) into a private sound server, falls silent in the pause (P),
# and ends on SIGTERM there with status 0. The QML module's package, unpacked
# alone beside Qt's own packages, runs a program of QML alone with Qt's qml
# tool. The development package with the QML module holds nothing of the
# game, and a host builds and runs against them; with plumo-audio unpacked
# too, the host gets the audio module.
#   package_e2e.sh PACKAGE_DIR VERSION LEVEL_HELPER CMAKE HOST_SOURCE [cmake options]
# PACKAGE_DIR is where `make package` leaves plumo_VERSION_ARCH.deb; without
# one there the test is skipped (status 77). LEVEL_HELPER is the sound test's
# helper, for its "level" command. HOST_SOURCE is a host project that finds
# the package (tests/package/find_host).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

package_dir=$1
version=$2
helper=$3
cmake=$4
host_source=$5
shift 5

readonly sink=plumo_test
readonly rate=44100          # the private sound server's rate
readonly start_timeout=30    # seconds for the servers and the window
readonly beep_seconds=3      # the beep plays on every tick, once a second
readonly sound_peak=1000     # the beep is heard above this magnitude
readonly silence_peak=16     # and silent at or below this one
readonly settle_seconds=1.5  # lets a beep under way end
readonly exit_timeout=10

deb=$(compgen -G "$package_dir/plumo_${version}_*.deb" || true)
audio_deb=$(compgen -G "$package_dir/plumo-audio_${version}_*.deb" || true)
dev_deb=$(compgen -G "$package_dir/plumo-dev_${version}_*.deb" || true)
qml_deb=$(compgen -G "$package_dir/qml6-module-plumo_${version}_*.deb" || true)
if [[ -z "$deb" || -z "$audio_deb" || -z "$dev_deb" || -z "$qml_deb" ]]; then
  echo "SKIP: no plumo, plumo-audio, plumo-dev and qml6-module-plumo ${version} in $package_dir: run make package"
  exit 77
fi
readonly qml_tool=/usr/lib/qt6/bin/qml

begin_work package plumo_pid recorder_pid pulse_pid xvfb_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/plumo.log" ]] && tail -n 10 "$work/plumo.log" >&2
  exit 1
}

# --- What it holds ------------------------------------------------------------

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
program_dir=usr/lib/$multiarch/plumo
expected=(
  "$program_dir/plumo" "$program_dir/Line Done.wav" "$program_dir/Game Over.wav"
  usr/games/plumo
  usr/share/applications/io.github.plumo.Plumo.desktop
  usr/share/metainfo/io.github.plumo.Plumo.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/io.github.plumo.Plumo.svg
  usr/share/man/man6/plumo.6.gz
  usr/share/doc/plumo/copyright usr/share/doc/plumo/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/io.github.plumo.Plumo.png")
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for path in "${expected[@]}"; do
  [[ -f "$root/$path" ]] || fail "the package has no $path"
done
[[ ! -e "$root/$program_dir/libplumo_audio.so" ]] || fail "the game's package holds the audio module"
dpkg-deb -x "$audio_deb" "$root"
[[ -f "$root/$program_dir/libplumo_audio.so" ]] || fail "plumo-audio has no $program_dir/libplumo_audio.so"
[[ -f "$root/usr/share/doc/plumo-audio/copyright" ]] || fail "plumo-audio has no copyright file"
[[ $(readlink "$root/usr/games/plumo") == "../lib/$multiarch/plumo/plumo" ]] ||
  fail "usr/games/plumo links to $(readlink "$root/usr/games/plumo")"
for binary in "$program_dir/plumo" "$program_dir/libplumo_audio.so"; do
  file "$root/$binary" | grep -q ', stripped' || fail "$binary is not stripped"
  ! readelf -d "$root/$binary" | grep -qE 'RPATH|RUNPATH' || fail "$binary has a run path"
done
# Each package's own dependencies: the game and the development files need
# the audio module, never each other.
depends() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//'; }
depends "$deb" | grep -q '^qt6-wayland' || fail "the package does not depend on qt6-wayland"
for package in "$deb" "$dev_deb"; do
  depends "$package" | grep -qxF "plumo-audio (= $version)" ||
    fail "$(basename "$package") does not depend on plumo-audio $version: $(depends "$package" | tr '\n' ' ')"
done
! depends "$deb" | grep -q '^plumo-dev' || fail "the game depends on plumo-dev"
! depends "$dev_deb" | grep -q '^plumo ' || fail "plumo-dev depends on the game"
depends "$dev_deb" | grep -qxF "qml6-module-plumo (= $version)" || fail "plumo-dev does not depend on qml6-module-plumo"
! depends "$qml_deb" | grep -qE -- '-dev|^plumo' ||
  fail "qml6-module-plumo depends on development files or the game: $(depends "$qml_deb" | tr '\n' ' ')"

# --- The QML module alone, for a program of QML alone -------------------------

qml_root="$work/qml-root"
qml_dir=usr/lib/$multiarch/qt6/qml/Plumo
dpkg-deb -x "$qml_deb" "$qml_root"
for file in qmldir plumo_quick.qmltypes libplumo_quickplugin.so "libplumo_quick.so.${version%%.*}"; do
  [[ -f "$qml_root/$qml_dir/$file" ]] || fail "qml6-module-plumo has no $qml_dir/$file"
done
grep -qx 'depends QtQuick' "$qml_root/$qml_dir/qmldir" || fail "the module's qmldir does not depend on QtQuick"
for unwanted in usr/include "usr/lib/$multiarch/cmake" usr/games "$program_dir"; do
  [[ ! -e "$qml_root/$unwanted" ]] || fail "qml6-module-plumo holds $unwanted"
done
# Installable for several architectures at once, as Debian's QML modules are:
# each file lies below the architecture's folder, but for the documents that
# are the same everywhere.
[[ $(dpkg-deb -f "$qml_deb" Multi-Arch) == same ]] || fail "qml6-module-plumo is not Multi-Arch: same"
shared=$(cd "$qml_root" && find . ! -type d ! -path "./usr/lib/$multiarch/*" ! -path ./usr/share/doc/qml6-module-plumo/copyright \
  ! -path ./usr/share/doc/qml6-module-plumo/changelog.gz)
[[ -z "$shared" ]] || fail "qml6-module-plumo holds files outside usr/lib/$multiarch: $shared"
QT_QPA_PLATFORM=offscreen "$qml_tool" -I "$qml_root/usr/lib/$multiarch/qt6/qml" \
  "$(dirname "$0")/qml_only/Main.qml" >"$work/qml.log" 2>&1 ||
  { cat "$work/qml.log" >&2; fail "a program of QML alone does not run on qml6-module-plumo"; }
grep -q 'qml-only: .* ok=true' "$work/qml.log" || { cat "$work/qml.log" >&2; fail "the QML program saw something wrong"; }

# --- The development package with the QML module ------------------------------

dev_root="$work/dev-root"
dpkg-deb -x "$dev_deb" "$dev_root"
dpkg-deb -x "$qml_deb" "$dev_root"
for unwanted in usr/games "$program_dir" usr/share/applications usr/share/man/man6; do
  [[ ! -e "$dev_root/$unwanted" ]] || fail "plumo-dev holds the game's $unwanted"
done
"$cmake" -S "$host_source" -B "$work/host" -DCMAKE_PREFIX_PATH="$dev_root/usr" "$@" >"$work/host.log" 2>&1 &&
  "$cmake" --build "$work/host" >>"$work/host.log" 2>&1 ||
  { tail -n 20 "$work/host.log" >&2; fail "a host does not build against plumo-dev"; }
QT_QPA_PLATFORM=offscreen "$work/host/find_host" >>"$work/host.log" 2>&1 ||
  { tail -n 5 "$work/host.log" >&2; fail "the host built against plumo-dev does not run"; }
# With plumo-audio unpacked beside them, the package defines Plumo::audio, and
# the host gets the module beside its program.
# Finding the package writes no file into the host's build tree (the audio
# module's place goes into the host's program without one).
dpkg-deb -x "$audio_deb" "$dev_root"
"$cmake" "$work/host" >>"$work/host.log" 2>&1 || { tail -n 20 "$work/host.log" >&2; fail "a host does not configure against plumo-dev with plumo-audio"; }
written=$(find "$work/host" -path "$work/host/CMakeFiles" -prune -o -iname '*plumo*' -print)
[[ -z "$written" ]] || fail "finding the package wrote into the host's build tree: $written"
"$cmake" --build "$work/host" >>"$work/host.log" 2>&1 ||
  { tail -n 20 "$work/host.log" >&2; fail "a host does not build against plumo-dev with plumo-audio"; }
[[ -f "$work/host/libplumo_audio.so" ]] || fail "the unpacked plumo-dev and plumo-audio define no Plumo::audio"
QT_QPA_PLATFORM=offscreen "$work/host/find_host" >>"$work/host.log" 2>&1 ||
  { tail -n 5 "$work/host.log" >&2; fail "the host built against plumo-dev and plumo-audio does not run"; }

# --- The unpacked program plays -----------------------------------------------

start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
start_private_pulse "$work" "$start_timeout" "$sink" || fail "the sound server did not start"

parec --device="$sink.monitor" --format=s16le --rate=$rate --channels=1 --raw \
  --latency-msec=20 "$work/monitor.raw" 2>"$work/recorder.log" &
recorder_pid=$!
recorded() { stat -c %s "$work/monitor.raw" 2>/dev/null || echo 0; }
flowing() { (($(recorded) > 0)); }
retry_for "$start_timeout" flowing || fail "the recorder got no data"

# The peak magnitude recorded over the given seconds from now.
peak_over() {
  local from count peak
  from=$(recorded)
  sleep "$1"
  read -r count peak _ < <("$helper" level "$work/monitor.raw" "$from" "$(recorded)")
  echo "$peak"
}

"$root/usr/games/plumo" >"$work/plumo.log" 2>&1 &
plumo_pid=$!
retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "no window titled Plumo"
window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
xdotool windowfocus --sync "$window"

xdotool key b
peak=$(peak_over "$beep_seconds")
((peak > sound_peak)) || fail "no beep heard after B: peak $peak"

# Each beep is a stream of its own, which the mixers show as the game's.
game_stream() {
  pactl list sink-inputs >"$work/sink-inputs" &&
    grep -qF 'application.name = "Plumo"' "$work/sink-inputs"
}
retry_for "$start_timeout" game_stream || fail "no stream named Plumo while the game beeps"
for property in 'media.role = "game"' 'application.id = "io.github.plumo.Plumo"' \
  'application.icon_name = "io.github.plumo.Plumo"'; do
  grep -qF "$property" "$work/sink-inputs" || fail "the game's stream lacks $property"
done

# The pause stops the ticks and so the beep; SIGTERM ends the program even
# then.
xdotool key p
sleep "$settle_seconds"
quiet=$(peak_over "$beep_seconds")
((quiet <= silence_peak)) || fail "the beep went on after P: peak $quiet"
kill -TERM "$plumo_pid"
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "the program did not end after SIGTERM"
plumo_pid=""
((exit_status == 0)) || fail "the program ended with exit status $exit_status after SIGTERM"
echo "package: passed ($(basename "$deb"), beep peak $peak)"
