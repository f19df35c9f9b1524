#!/usr/bin/env bash
# Where the real program puts its window on a private X server, and its size:
# centred in the screen's work area (what panels leave free), with the stored
# cells where the window fits there and smaller cells where it does not, and
# with its top-left corner inside that area when not even cells of one pixel
# make it fit, whatever the scale.
#   window_e2e.sh PLUMO
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

plumo=$1

readonly start_timeout=30
readonly client_size="386 555"
# At 1.75, in screen pixels: 386 x 555 does not fit 600 or 480 pixels, and the
# status texts are wider than the smaller cells.
readonly cells_8_size="417 523" cells_6_size="417 411"
# Cells of one pixel under the status texts, wider than the work area.
readonly cells_1_size="238 75"

begin_work window plumo_pid xvfb_pid

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Each case: screen, work area ("X,Y,W,H", or "-" for none), scale factor,
# then the window's expected left, top and size in screen pixels.
cases=(
  "1024x768x24 0,100,1024,600 1   319 122 $client_size"
  "1024x768x24 0,100,1024,600 1.75 305 138 $cells_8_size"
  "640x480x24  -              1.75 112 33  $cells_6_size"
  "1024x768x24 0,100,200,100  1    0   112 $cells_1_size"
)

for case in "${cases[@]}"; do
  read -r screen area scale left top width height <<<"$case"
  start_private_xvfb "$work" "$start_timeout" "$screen" || fail "the X server did not start"
  # What a window manager publishes for its panels.
  [[ $area == - ]] || xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
  XDG_RUNTIME_DIR="$work" PULSE_SERVER="unix:$work/no-sound-server" QT_SCALE_FACTOR="$scale" \
    "$plumo" >"$work/plumo.log" 2>&1 &
  plumo_pid=$!
  retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "no window titled Plumo"
  window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [[ "$X $Y $WIDTH $HEIGHT" == "$left $top $width $height" ]] ||
    fail "screen $screen, work area $area, scale $scale: window at $X,$Y size ${WIDTH}x$HEIGHT," \
      "not $left,$top size ${width}x$height"
  stop_pid "$plumo_pid"
  plumo_pid=""
  stop_pid "$xvfb_pid"
  xvfb_pid=""
done
echo "window e2e: passed"
