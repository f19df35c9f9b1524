#!/usr/bin/env bash
# The real program on Wayland, natively: under a private compositor (its
# output a window on a private X server, so that the pointer can be moved and
# clicked), with Qt's Wayland platform, its top-level window appears titled
# "Plumo" with the application id of the desktop entry and gets drawn. A click
# on the title bar's maximise button makes it fill the space the compositor
# gives it, a second click brings back its own size, and the program goes on;
# SIGTERM then ends it with status 0. The client's protocol log shows all of
# it.
#   wayland_e2e.sh PLUMO
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

plumo=$1

readonly socket=plumo-e2e
readonly start_timeout=30   # seconds for the compositor and the window
readonly exit_timeout=10
readonly output_width=600 output_height=700
readonly window_size="392 588"  # 386 x 555 with the title bar and border Qt draws

begin_work wayland plumo_pid weston_pid xvfb_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/weston.log" ]] && tail -n 10 "$work/weston.log" >&2
  [[ -f "$work/plumo.log" ]] && grep -v '^\[' "$work/plumo.log" | tail -n 10 >&2
  exit 1
}

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY
start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
weston --backend=x11-backend.so --use-pixman --width="$output_width" --height="$output_height" \
  --socket="$socket" --idle-time=0 --no-config --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
retry_for "$start_timeout" test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start"

# No sound server: playback stays silent. The program sees only the
# compositor.
DISPLAY= WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client PULSE_SERVER="unix:$work/no-sound-server" \
  "$plumo" >"$work/plumo.out" 2>"$work/plumo.log" &
plumo_pid=$!

# In the log: the title and id set on a top-level, a configure acknowledged,
# and a buffer attached to a surface and committed after that.
shown() {
  awk '/xdg_toplevel@[0-9]+\.set_title\("Plumo"\)/ { title = 1 }
       /xdg_toplevel@[0-9]+\.set_app_id\("io\.github\.plumo\.Plumo"\)/ { id = 1 }
       title && id && /xdg_surface@[0-9]+\.ack_configure/ { configured = 1 }
       configured && /wl_surface@[0-9]+\.attach\(wl_buffer/ { attached = 1 }
       attached && /wl_surface@[0-9]+\.commit\(\)/ { found = 1 }
       END { exit !found }' "$work/plumo.log"
}
retry_for "$start_timeout" shown || fail "no top-level window titled Plumo was shown"
(($(grep -c 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$work/plumo.log") == 1)) || fail "more than one top-level window"

# Where the window is: the compositor places it anywhere in its output, but
# it always covers the output's centre, below the compositor's panel. The
# pointer there enters the window's surface at a point that the log tells.
pointer_x=$((output_width / 2)) pointer_y=$((output_height / 2))
xdotool mousemove "$pointer_x" "$pointer_y"
entered() { grep -E 'wl_pointer@[0-9]+\.enter\(' "$work/plumo.log" | tail -n 1 | grep .; }
retry_for "$start_timeout" entered || fail "the pointer never entered the window"
read -r surface_x surface_y < <(entered | sed -E 's/.*, ([0-9]+)\.[0-9]+, ([0-9]+)\.[0-9]+\)$/\1 \2/')

# The window's last geometry as its log tells it, "WIDTH HEIGHT".
geometry() {
  grep -E 'xdg_surface@[0-9]+\.set_window_geometry\(' "$work/plumo.log" | tail -n 1 |
    sed -E 's/.*\(-?[0-9]+, -?[0-9]+, ([0-9]+), ([0-9]+)\)$/\1 \2/'
}
[[ "$(geometry)" == "$window_size" ]] || fail "the window is $(geometry), not $window_size"

# The maximise button of the title bar that Qt draws: 18 pixels square, one
# button and 5 pixels left of the close button, which lies 8 pixels from the
# right edge, centred in the bar of 30 pixels. Clicks it in a window WIDTH
# wide and waits for the window's geometry to match the pattern WANT, or the
# program to end; then waits a moment for what may still come.
click_maximise() {
  local width=$1 want=$2 left=$((pointer_x - surface_x)) top=$((pointer_y - surface_y))
  xdotool mousemove $((left + width - 8 - 18 - 5 - 9)) $((top + 15)) click 1
  retry_for "$start_timeout" geometry_is_or_ended "$want" || true
  sleep 1
  kill -0 "$plumo_pid" 2>/dev/null
}
geometry_is_or_ended() { ! kill -0 "$plumo_pid" 2>/dev/null || [[ "$(geometry)" =~ ^$1$ ]]; }
kill -0 "$plumo_pid" 2>/dev/null || fail "the program ended before the maximise button was clicked"
click_maximise "${window_size% *}" "$output_width [0-9]+" || fail "the program ended when its window was maximised"
grep -qE 'xdg_toplevel@[0-9]+\.set_maximized\(\)' "$work/plumo.log" || fail "the click did not ask to maximise"
[[ "$(geometry)" =~ ^$output_width\ [0-9]+$ ]] || fail "the maximised window is $(geometry), not $output_width wide"
read -r maximised_width maximised_height < <(geometry)
# Maximised, the window lies at the top left of the space below the panel.
surface_x=$pointer_x surface_y=$((pointer_y - (output_height - maximised_height)))
click_maximise "$maximised_width" "$window_size" || fail "the program ended when its window left the maximised state"
[[ "$(geometry)" == "$window_size" ]] || fail "back from the maximised state, the window is $(geometry), not $window_size"

kill -TERM "$plumo_pid"
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "the program did not end after SIGTERM"
plumo_pid=""
((exit_status == 0)) || fail "the program ended with exit status $exit_status after SIGTERM"
echo "wayland: passed"
