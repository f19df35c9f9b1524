# A real screen reader for end-to-end tests: Orca speaking through
# speech-dispatcher and espeak-ng into a null sink, in a private D-Bus session
# with its own accessibility bus, on an X server of its own. Source it after
# scripts/lib/harness.sh; it defines functions only. A test does:
#
#   begin_work NAME program_pid "${screen_reader_pids[@]}"
#   start_screen_reader "$work" || fail ...
#   start_under_reader de "$work/program.log" PROGRAM ARGS... || fail ...
#   mark=$(speech_mark); press Left; wait_spoken 'Column 11' 5 "$mark"
#
# Every process is started by id and stopped by id, in the order of
# screen_reader_pids (the program first), when the script ends. What Orca
# speaks is read from its debug log ($work/orca-debug.log, every spoken line an
# entry "SPEECH OUTPUT: '...'"), by orca_speech.py.

screen_reader_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen_reader_pids=(orca_pid speechd_pid launcher_pid dbus_pid pulse_pid xvfb_pid)

# Starts the X server, the session bus, the accessibility bus, the sound
# server, the speech server and Orca, each with its settings in the work
# directory (no user's settings are read), and waits until Orca has spoken
# its first line. Fails after the given seconds (default 30) for each step.
start_screen_reader() {
  local work=$1 seconds=${2:-30}
  speech_log="$work/orca-debug.log"

  # Sets HOME and XDG_RUNTIME_DIR into the work directory too.
  start_private_pulse "$work" "$seconds" || { echo "the sound server did not start" >&2; return 1; }
  mkdir -p "$work/config" "$work/data" "$work/cache"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export GSETTINGS_BACKEND=memory
  start_private_xvfb "$work" "$seconds" || { echo "the X server did not start" >&2; return 1; }

  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" 2>"$work/dbus.log" &
  dbus_pid=$!
  retry_for "$seconds" test -s "$work/bus-address" || { echo "the session bus did not start" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS

  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
  retry_for "$seconds" _accessibility_bus_ready || { echo "the accessibility bus did not start" >&2; return 1; }

  _start_speech_server "$work" "$seconds" || return 1
  _start_orca "$work" "$seconds" || return 1
}

_accessibility_bus_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}

# speech-dispatcher from a configuration of its own: espeak-ng into the
# private sound server; it never starts another server by itself.
_start_speech_server() {
  local work=$1 seconds=$2 dir=$XDG_CONFIG_HOME/speech-dispatcher
  mkdir -p "$dir/modules" "$work/speechd-log"
  cat >"$dir/speechd.conf" <<'EOF'
DisableAutoSpawn
LogLevel 3
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
  : >"$dir/modules/espeak-ng.conf"
  local socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
  mkdir -p "$(dirname "$socket")"
  export SPEECHD_ADDRESS="unix_socket:$socket"
  speech-dispatcher --run-single --timeout 0 --config-dir "$dir" --socket-path "$socket" \
    --log-dir "$work/speechd-log" >"$work/speechd.out" 2>&1 &
  speechd_pid=$!
  retry_for "$seconds" test -S "$socket" || { echo "the speech server did not start" >&2; return 1; }
}

# Orca with settings of its own: speech on, no braille, no sounds and no key
# echo (what is spoken is the program's alone); the desktop layout, whose
# Orca key is Insert.
_start_orca() {
  local work=$1 seconds=$2 prefs=$work/orca-prefs
  mkdir -p "$prefs"
  cat >"$prefs/user-settings.conf" <<'EOF'
{
  "general": {
    "enableSpeech": true,
    "speechServerFactory": "speechdispatcherfactory",
    "enableBraille": false,
    "enableSound": false,
    "enableKeyEcho": false,
    "enableTutorialMessages": false,
    "keyboardLayout": 1,
    "orcaModifierKeys": ["Insert", "KP_Insert"],
    "startingProfile": ["Default", "default"],
    "activeProfile": ["Default", "default"]
  },
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "pronunciations": {},
  "keybindings": {}
}
EOF
  /usr/bin/python3 "$screen_reader_dir/orca_launch.py" "$speech_log" --user-prefs "$prefs" >"$work/orca.out" 2>&1 &
  orca_pid=$!
  # "Screen reader on.", in the language of the session.
  wait_spoken . "$seconds" >/dev/null || { echo "Orca did not speak" >&2; tail -n 20 "$work/orca.out" >&2; return 1; }
}

# Starts the program with its texts in the given language and Qt's
# accessibility on, its output into the given file, and sets program_pid;
# once its window is there, gives it the keyboard focus (there is no window
# manager). Fails after 30 s.
start_under_reader() {
  local language=$1 output=$2
  shift 2
  LANGUAGE=$language LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" >"$output" 2>&1 &
  program_pid=$!
  retry_for 30 _program_window || { echo "no window of the program appeared" >&2; return 1; }
  program_window=$(_program_window)
  xdotool windowfocus --sync "$program_window"
}

_program_window() {
  xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null | head -n 1 | grep .
}

# Keys to the focused window, as a keyboard types them (XTest): Orca hears
# them too. xdotool's names: Left, p, Insert+KP_Enter.
press() {
  xdotool key --clearmodifiers "$@"
}

# How many lines Orca has spoken so far: a mark for spoken_since and wait_spoken.
speech_mark() {
  /usr/bin/python3 "$screen_reader_dir/orca_speech.py" "$speech_log" count
}

# The lines spoken after the mark, one a line.
spoken_since() {
  /usr/bin/python3 "$screen_reader_dir/orca_speech.py" "$speech_log" since "$1"
}

# Waits up to the given seconds for a line spoken after the mark (default:
# any) that the regular expression (Python's, searched) matches, and prints
# it; fails with what was spoken instead.
wait_spoken() {
  /usr/bin/python3 "$screen_reader_dir/orca_speech.py" "$speech_log" wait "$1" "$2" "${3:-0}"
}
