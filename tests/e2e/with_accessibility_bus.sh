#!/usr/bin/env bash
# Runs a program with Qt's accessibility really active, as under a screen
# reader: on an X server, a session bus and an accessibility bus of its own,
# with the xcb platform and QT_LINUX_ACCESSIBILITY_ALWAYS_ON. Its status is
# the program's.
#   with_accessibility_bus.sh PROGRAM ARGS...
set -euo pipefail

here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"

begin_work accessibility-bus program_pid launcher_pid dbus_pid xvfb_pid
start_private_xvfb "$work" 30 || { echo "the X server did not start" >&2; exit 1; }
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" 2>"$work/dbus.log" &
dbus_pid=$!
retry_for 30 test -s "$work/bus-address" || { echo "the session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
retry_for 30 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus || { echo "the accessibility bus did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=
exit "$status"
