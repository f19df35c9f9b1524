#!/usr/bin/env bash
# Reads the real game, or the QML example run by Qt's qml tool, as a screen
# reader does: in a D-Bus session of its own with its own accessibility bus,
# on an X server of its own, the program runs with Qt's accessibility on while
# accessibility_e2e.py walks its AT-SPI tree and plays it with keys. The
# reader listens before the program starts.
#   accessibility_e2e.sh game LANGUAGE PLUMO
#   accessibility_e2e.sh quick QML_TOOL IMPORT_DIR MAIN_QML
set -euo pipefail

# The session bus: dbus-run-session starts it for this script alone and stops
# it when the script ends.
if [[ -z "${PLUMO_PRIVATE_SESSION_BUS:-}" ]]; then
  exec dbus-run-session -- env PLUMO_PRIVATE_SESSION_BUS=1 "$0" "$@"
fi

here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"

readonly start_timeout=30

face=$1
case "$face" in
  game) language=$2 program=("$3") ;;
  quick) language=en program=("$2" -I "$3" "$4") ;;
  *) echo "usage: $0 game LANGUAGE PLUMO | quick QML_TOOL IMPORT_DIR MAIN_QML" >&2; exit 2 ;;
esac

begin_work accessibility reader_pid program_pid launcher_pid xvfb_pid

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/program.log" ]] && tail -n 20 "$work/program.log" >&2
  exit 1
}

# The accessibility bus's socket and the programs' runtime files stay in the
# work directory, apart from any other run's.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# No sound server: the game plays nothing, and none is started on its behalf.
export PULSE_SERVER="unix:$work/no-sound-server"

start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
bus_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
retry_for "$start_timeout" bus_ready || fail "the accessibility bus did not start"

# The system's Python, which has the AT-SPI bindings.
/usr/bin/python3 "$here/accessibility_e2e.py" "$face" "$language" "$work" &
reader_pid=$!
retry_for "$start_timeout" test -e "$work/listening" || fail "the reader did not start listening"

# The language of the texts; Qt reads LANGUAGE first.
LANGUAGE=$language LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${program[@]}" >"$work/program.log" 2>&1 &
program_pid=$!
echo "$program_pid" >"$work/program.pid.new"
mv "$work/program.pid.new" "$work/program.pid"

status=0
wait "$reader_pid" || status=$?
reader_pid=""
((status == 0)) || fail "$face in $language"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself"
