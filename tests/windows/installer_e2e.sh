#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine: it installs
# silently into the 64-bit Program Files with a Start menu entry and an
# uninstaller registered with Windows; the installed game shows its window
# "Plumo", moves the piece by keys, plays the row sound when a row is
# removed, and ends with exit code 0 on E; the silent uninstaller leaves no
# file of Plumo behind. Then the zip, unpacked into a folder of any name, runs
# the same game. A fresh Wine prefix, X server and sound server with a null
# sink, all of its own.
#   installer_e2e.sh INSTALLER ZIP XWD_PROBE ROW_PLAYER
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"
source "$(dirname "$0")/../e2e/piece_moves.sh"

installer=$(realpath "$1")
zip=$(realpath "$2")
probe=$(realpath "$3")
row_player=$(realpath "$4")

readonly client_width=386 client_height=555
readonly well="0 0 384 512"
readonly cell=16
readonly start_timeout=60     # seconds for a server, the prefix, the window
readonly change_timeout=10    # seconds for a key to show on the screen
readonly row_timeout=300      # seconds for the player to remove a row
readonly exit_timeout=20
readonly rate=44100
readonly sound_peak=1000      # louder than this is sound
readonly min_loud_samples=$((rate / 8))
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plumo'

begin_work windows-installer plumo_pid recorder_pid pulse_pid xvfb_pid
trap 'stop_private_wine; end_work' EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/shot.xwd" ]] && "$probe" png "$work/shot.xwd" "$PWD/installer_e2e_failure.png" &&
    echo "last screenshot: $PWD/installer_e2e_failure.png" >&2
  [[ -f "$work/plumo.log" ]] && tail -n 20 "$work/plumo.log" >&2
  exit 1
}

start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
start_private_pulse "$work" "$start_timeout" || fail "the sound server did not start"
start_private_wine "$work" 300 || fail "the Wine prefix did not start: $(tail -n 5 "$work/wineboot.log")"
program_files="$WINEPREFIX/drive_c/Program Files/Plumo"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Plumo"

# --- Install, silently ----------------------------------------------------------
wine "$installer" /S || fail "the installer failed"
wineserver -w
for file in bin/plumo.exe bin/libplumo_audio.dll "bin/Line Done.wav" "bin/Game Over.wav" bin/qt.conf \
            bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll Uninstall.exe; do
  [[ -f "$program_files/$file" ]] || fail "not installed: Program Files/Plumo/$file"
done
[[ -f "$start_menu/Plumo.lnk" ]] || fail "no Start menu entry"
wine reg query "$uninstall_key" >"$work/uninstall-key.txt" 2>&1 || fail "no uninstaller registered with Windows"
grep -q 'UninstallString' "$work/uninstall-key.txt" || fail "the registered uninstaller has no command"

# --- Play -----------------------------------------------------------------------
parec --device=plumo_test.monitor --format=s16le --rate=$rate --channels=1 --raw \
  --latency-msec=20 "$work/monitor.raw" 2>"$work/recorder.log" &
recorder_pid=$!

wine 'C:\Program Files\Plumo\bin\plumo.exe' >"$work/plumo.log" 2>&1 &
plumo_pid=$!
retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "no window titled Plumo"
window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH x $HEIGHT" == "$client_width x $client_height" ]] ||
  fail "client area is $WIDTH x $HEIGHT, not $client_width x $client_height"
xdotool windowfocus --sync "$window"

# Home brings the whole piece into the well, so that its width stays the
# same while it moves.
retry_for "$start_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
  [[ \$('$probe' bbox '$work/shot.xwd' $well 000000) != none ]]" || fail "no piece in the well"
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

# A removed row plays its sound: what was recorded from the removal on.
recorded() { stat -c %s "$work/monitor.raw" 2>/dev/null || echo 0; }
before_row=$(recorded)
timeout "$row_timeout" "$row_player" "$window" "$probe" || fail "no row was removed"
sleep 1.5
read -r peak loud < <(python3 - "$work/monitor.raw" "$before_row" "$sound_peak" <<'EOF'
import array, sys
with open(sys.argv[1], "rb") as f:
    f.seek(int(sys.argv[2]) & ~1)
    samples = array.array("h", f.read())
print(max((abs(s) for s in samples), default=0), sum(abs(s) > int(sys.argv[3]) for s in samples))
EOF
)
((peak > sound_peak && loud >= min_loud_samples)) ||
  fail "no row sound was heard: peak $peak, $loud loud samples"
echo "ok: the row sound (peak $peak, $loud loud samples)"

xdotool key e
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "E did not end the program"
plumo_pid=""
((exit_status == 0)) || fail "the program ended with exit status $exit_status"

# --- Uninstall, silently --------------------------------------------------------
# The uninstaller copies itself away and returns at once: Wine's server
# waits for it.
wine 'C:\Program Files\Plumo\Uninstall.exe' /S || fail "the uninstaller failed"
wineserver -w
left=$(find "$WINEPREFIX/drive_c" -iname '*plumo*' 2>/dev/null)
[[ -z "$left" ]] || fail "the uninstaller left: $left"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left its registry key"; fi
echo "ok: installed, played and uninstalled"

# --- The zip, from a folder of its own --------------------------------------------
# Nothing of Plumo is left in the prefix: the unpacked folder has all it needs.
portable="$WINEPREFIX/drive_c/users/Public/Desktop/Games & more"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
folder=$(basename "$zip" .zip)
wine "C:\\users\\Public\\Desktop\\Games & more\\$folder\\bin\\plumo.exe" >"$work/plumo.log" 2>&1 &
plumo_pid=$!
retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "the zip's game shows no window"
window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
xdotool windowfocus --sync "$window"
retry_for "$start_timeout" bash -c "xwd -id $window -silent >'$work/shot.xwd' &&
  [[ \$('$probe' bbox '$work/shot.xwd' $well 000000) != none ]]" || fail "the zip's game shows no piece"
xdotool key e
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "E did not end the zip's game"
plumo_pid=""
((exit_status == 0)) || fail "the zip's game ended with exit status $exit_status"
echo "ok: the zip's game runs from its own folder"
echo "installer e2e: passed"
