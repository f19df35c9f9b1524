#!/usr/bin/env bash
# The real program on Wayland, natively: under a private headless compositor,
# with Qt's Wayland platform, its top-level window appears titled "Plumo" with
# the application id of the desktop entry and gets drawn; SIGTERM then ends
# the program with status 0. The client's protocol log shows all of it.
#   wayland_e2e.sh PLUMO
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

plumo=$1

readonly socket=plumo-e2e
readonly start_timeout=30   # seconds for the compositor and the window
readonly exit_timeout=10

begin_work wayland plumo_pid weston_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/weston.log" ]] && tail -n 10 "$work/weston.log" >&2
  [[ -f "$work/plumo.log" ]] && grep -v '^\[' "$work/plumo.log" | tail -n 10 >&2
  exit 1
}

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
retry_for "$start_timeout" test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start"

# No sound server: playback stays silent.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client PULSE_SERVER="unix:$work/no-sound-server" \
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

kill -TERM "$plumo_pid"
wait_for_exit "$plumo_pid" "$exit_timeout" || fail "the program did not end after SIGTERM"
plumo_pid=""
((exit_status == 0)) || fail "the program ended with exit status $exit_status after SIGTERM"
echo "wayland: passed"
