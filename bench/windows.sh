#!/usr/bin/env bash
# Measures the Windows build under Wine, headless, in one fresh Wine prefix
# with an X server of its own:
#   - the game (plumo.exe) against bare_window.exe, both started from the
#     installed bin/ folder so that they load the same DLLs: time from start
#     to the first frame on the screen and peak memory (VmHWM of the process
#     that runs the program), medians of RUNS alternating starts of each
#     (11 unless given). One Wine server runs for all starts, and a first
#     start of each is not counted: both are measured warm;
#   - the sizes of the installer, the zip and the installed folder (all its
#     files after a silent install).
#   windows.sh [--short] BUILD_WINDOWS_DIR [RUNS]
# BUILD_WINDOWS_DIR is a build of the windows preset with the benchmarks
# (PLUMO_BUILD_BENCHMARKS=ON) whose installer and zip CPack has made.
# --short: one start each and a short settle time; it checks that everything
# runs, its figures mean little.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/harness.sh"
source "$(dirname "$0")/figures.sh"

short=false
if [[ ${1:-} == --short ]]; then
  short=true
  shift
fi
[[ $# -ge 1 ]] || { echo "usage: $0 [--short] BUILD_WINDOWS_DIR [RUNS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
runs=${2:-11}
settle_ms=1500                # running time before the peak memory is read
readonly start_timeout=60     # seconds for a server, the prefix, a window
readonly goal=1.10
readonly width=386 height=555 # the client area of both windows
$short && runs=1 settle_ms=300

fail() {
  echo "windows.sh: $*" >&2
  exit 1
}

for tool in Xvfb xdotool wine wineserver; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps windows installs it)"
done
shopt -s nullglob
installers=("$build"/Plumo-*-win64.exe)
shopt -u nullglob
((${#installers[@]} == 1)) || fail "no single installer Plumo-<version>-win64.exe in $build (run cpack -C Release there)"
installer=${installers[0]}
zip=${installer%.exe}.zip
bare=$build/bench/bare_window.exe
first_frame=$build/host-tools/first_frame
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
[[ -f "$zip" ]] || fail "$zip is missing (run cpack -C Release in $build)"
for program in "$bare" "$first_frame"; do
  [[ -x "$program" ]] || fail "$program is not built (configure with -DPLUMO_BUILD_BENCHMARKS=ON)"
done
wine=$(command -v wine)

begin_work windows-bench program_pid xvfb_pid
trap 'stop_private_wine; end_work' EXIT
start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
# No sound server, and none started on our behalf.
export XDG_RUNTIME_DIR="$work" PULSE_SERVER="unix:$work/no-sound-server"
start_private_wine "$work" 300 || fail "the Wine prefix did not start: $(tail -n 5 "$work/wineboot.log")"

# --- install, sizes ---------------------------------------------------------
echo "Installing silently..."
wine "$installer" /S || fail "the installer failed"
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Plumo"
[[ -f "$installed/bin/plumo.exe" ]] || fail "the installer put no bin/plumo.exe in Program Files/Plumo"
installed_bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
installed_files=$(find "$installed" -type f | wc -l)
# The yardstick beside the game, stripped as the installer's programs are.
cp "$bare" "$installed/bin/bare_window.exe"
"$strip" "$installed/bin/bare_window.exe"

# --- start-up and memory ----------------------------------------------------
# The server stays up from here on, between the starts.
wineserver -p
program_path() { echo "C:\\Program Files\\Plumo\\bin\\$1.exe"; }
declare -A title=([plumo]='^Plumo$' [bare]='^Bare$') exe=([plumo]=plumo [bare]=bare_window) at=()

# The first start of each, not counted: it finds where the window's client
# area lands (Wine places the window by its frame) and checks that the
# process started is the one that runs the program.
for name in plumo bare; do
  "$wine" "$(program_path "${exe[$name]}")" >"$work/$name.log" 2>&1 &
  program_pid=$!
  window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "${title[$name]}" | head -n 1) ||
    fail "no window from ${exe[$name]}.exe: $(tail -n 5 "$work/$name.log")"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [[ "$WIDTH x $HEIGHT" == "$width x $height" ]] ||
    fail "${exe[$name]}.exe's client area is $WIDTH x $HEIGHT, not $width x $height"
  at[$name]="$X,$Y"
  grep -qi "/bin/${exe[$name]}\.exe$" "/proc/$program_pid/maps" ||
    fail "process $program_pid does not run ${exe[$name]}.exe itself: its peak memory would be another's"
  stop_pid "$program_pid"
  program_pid=""
  retry_for "$start_timeout" bash -c "! xdotool search --onlyvisible --name '${title[$name]}'" ||
    fail "the window of ${exe[$name]}.exe stayed"
done

echo "Start-up and memory: $runs alternating starts of each program..."
# Each program first in every other run.
for ((run = 0; run < runs; run++)); do
  order=(plumo bare)
  ((run % 2 == 0)) || order=(bare plumo)
  for name in "${order[@]}"; do
    "$first_frame" --at="${at[$name]}" "$settle_ms" "$wine" "$(program_path "${exe[$name]}")" \
      >>"$work/$name.startup" 2>>"$work/$name.log" || fail "${exe[$name]}.exe: $(tail -n 5 "$work/$name.log")"
  done
done
for name in plumo bare; do
  sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$work/$name.startup" | median >"$work/$name.ms"
  sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$work/$name.startup" | median >"$work/$name.kb"
done

# The fastest and the slowest start: how much the machine's load swung.
spread() { sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$work/$1.startup" | sort -n | sed -n '1p;$p' | paste -sd-; }
plumo_ms=$(cat "$work/plumo.ms") bare_ms=$(cat "$work/bare.ms")
plumo_kb=$(cat "$work/plumo.kb") bare_kb=$(cat "$work/bare.kb")
size() { printf "%'d B (%.1f MB)" "$1" "$(awk -v b="$1" 'BEGIN { print b / 1e6 }')"; }
cat <<REPORT

Under Wine, medians of $runs alternating warm starts:
                          game          bare window   ratio   goal
start to first frame      ${plumo_ms} ms     ${bare_ms} ms      $(ratio "$plumo_ms" "$bare_ms")    <= $goal $(verdict "$plumo_ms" "$bare_ms" "$goal")
peak memory               ${plumo_kb} kB     ${bare_kb} kB      $(ratio "$plumo_kb" "$bare_kb")    <= $goal $(verdict "$plumo_kb" "$bare_kb" "$goal")
starts, fastest-slowest   $(spread plumo) ms   $(spread bare) ms
installer  $(basename "$installer")   $(size "$(stat -c %s "$installer")")
zip        $(basename "$zip")   $(size "$(stat -c %s "$zip")")
installed  Program Files/Plumo, $installed_files files   $(size "$installed_bytes")
REPORT
