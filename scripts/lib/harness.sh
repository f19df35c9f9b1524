# Shared by the scripts that start servers of their own for tests and
# measurements. Source it; it defines functions only.

# Stops a process we started, by its id, and reaps it (a stopped one is
# continued, so that it can end).
stop_pid() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || true
  kill -CONT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Runs the command until it succeeds, for at most the given seconds.
retry_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    ((tries > 0)) || return 1
    sleep 0.1
  done
}

# Starts a private X server on a display number it picks itself, in the
# given work directory, with a screen of 1024x768x24 or the one given. Sets
# xvfb_pid and exports DISPLAY; fails after the given seconds. The server
# keeps what is set on it (root window properties) when a client leaves.
start_private_xvfb() {
  local work=$1 seconds=$2 screen=${3:-1024x768x24}
  rm -f "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  retry_for "$seconds" test -s "$work/display" || return 1
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# Starts a private sound server with one null sink, in the given work
# directory: its own home, runtime directory and socket, no default
# configuration, no autospawn of any other server. Exports what the sound
# server's clients read, sets pulse_pid and pulse_socket; fails after the
# given seconds. The sink is named by the optional third argument
# (default plumo_test) and runs at 44100 Hz.
start_private_pulse() {
  local work=$1 seconds=$2 sink_name=${3:-plumo_test}
  mkdir -p -m 700 "$work/pulse-home" "$work/pulse-runtime"
  printf 'autospawn = no\n' >"$work/pulse-client.conf"
  export HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse-runtime" PULSE_RUNTIME_PATH="$work/pulse-runtime"
  export PULSE_STATE_PATH="$work/pulse-home" PULSE_CLIENTCONFIG="$work/pulse-client.conf"
  pulse_socket="$work/pulse-native"
  export PULSE_SERVER="unix:$pulse_socket"
  pulseaudio --daemonize=no --system=false -n --exit-idle-time=-1 --use-pid-file=false \
    --disable-shm=yes --log-target=file:"$work/pulse-server.log" \
    --load="module-null-sink sink_name=$sink_name rate=44100" \
    --load="module-native-protocol-unix socket=$pulse_socket auth-anonymous=1" \
    >"$work/pulse-server.out" 2>&1 &
  pulse_pid=$!
  retry_for "$seconds" pactl info
}

# Waits up to the given seconds for the process to end; its exit status is
# then in exit_status. Fails when it is still running.
wait_for_exit() {
  local pid=$1 seconds=$2
  retry_for "$seconds" bash -c "! kill -0 $pid" || return 1
  exit_status=0
  wait "$pid" || exit_status=$?
}

# Makes the script's work directory, named after the given word, and sets
# work. The other arguments name the variables that hold the ids of the
# processes the script starts: on exit each is stopped, in the order given,
# and the directory removed. An interrupt ends the script as a failure.
begin_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/plumo-$1.XXXXXX")
  shift
  work_pid_names=("$@")
  local name
  for name in "${work_pid_names[@]}"; do printf -v "$name" '%s' ""; done
  trap end_work EXIT
  trap 'exit 1' INT TERM HUP
}

end_work() {
  local name
  for name in "${work_pid_names[@]}"; do stop_pid "${!name}"; done
  rm -rf "$work"
}

# Makes a fresh Wine prefix in the given work directory: exports WINEPREFIX
# and what keeps Wine quiet and offline (no offer of Mono or Gecko). The
# prefix is ready (wineboot done, its processes ended) when it returns; fails
# after the given seconds. Wine starts the prefix's own server, which ends a
# few seconds after its last program; stop_private_wine ends them all.
start_private_wine() {
  local work=$1 seconds=$2
  export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  timeout "$seconds" wine wineboot --init >"$work/wineboot.log" 2>&1 || return 1
  timeout "$seconds" wineserver -w
}

# Ends every Wine process of this prefix (only its own server is asked).
stop_private_wine() {
  [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]] || return 0
  wineserver -k 2>/dev/null || true
  timeout 30 wineserver -w 2>/dev/null || true
}
