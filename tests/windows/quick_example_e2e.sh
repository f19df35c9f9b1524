#!/usr/bin/env bash
# The QML example as a Windows developer builds it: this Windows build is
# installed into a temporary prefix, examples/quick_game is configured
# against it with the MinGW toolchain (find_package(Plumo)) and built, and
# runs under Wine with Qt Quick's software renderer: its window "Plumo"
# shows the board, and N starts a game whose piece falls. A fresh Wine
# prefix and X server of its own.
#   quick_example_e2e.sh BUILD_DIR QT_PREFIX XWD_PROBE DLL_FOLDER...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/harness.sh"

build=$(realpath "$1")
qt=$(realpath "$2")
probe=$(realpath "$3")
shift 3
dll_folders=("$@")

readonly start_timeout=90    # seconds for a server, the prefix, the window
readonly fall_timeout=15     # seconds for the started game's piece to move

begin_work windows-quick example_pid xvfb_pid
trap 'stop_private_wine; end_work' EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/shot.xwd" ]] && "$probe" png "$work/shot.xwd" "$PWD/quick_example_e2e_failure.png" &&
    echo "last screenshot: $PWD/quick_example_e2e_failure.png" >&2
  [[ -f "$work/example.log" ]] && tail -n 20 "$work/example.log" >&2
  exit 1
}

# --- Build the example against the installed Windows build ------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the build did not install"; }
cmake -S "$here/../../examples/quick_game" -B "$work/example" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-x86_64.cmake" -DQT_HOST_PATH=/usr \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the example did not configure against the install"; }
cmake --build "$work/example" >"$work/example-build.log" 2>&1 ||
  { tail -n 30 "$work/example-build.log" >&2; fail "the example did not build"; }
[[ -f "$work/example/quick_game.exe" ]] || fail "no quick_game.exe"

# --- Run it under Wine -------------------------------------------------------------
start_private_xvfb "$work" "$start_timeout" || fail "the X server did not start"
start_private_wine "$work" 300 || fail "the Wine prefix did not start: $(tail -n 5 "$work/wineboot.log")"
# The installed bin/ holds the QML module's DLL, which its plugin needs; it
# comes after Qt's own, whose place tells Qt where its QML modules lie.
WINEPATH=$(IFS=';'; echo "${dll_folders[*]};$prefix/bin")
# Wine hands Unix variables named QT_* to Windows programs only under the
# prefix WINE, so that a Linux desktop's Qt settings stay out.
export WINEPATH WINEQT_QUICK_BACKEND=software
wine "$work/example/quick_game.exe" >"$work/example.log" 2>&1 &
example_pid=$!
retry_for "$start_timeout" xdotool search --onlyvisible --name '^Plumo$' || fail "no window titled Plumo"
window=$(xdotool search --onlyvisible --name '^Plumo$' | head -n 1)
xdotool windowfocus --sync "$window"
shot() { xwd -id "$window" -silent >"$work/${1:-shot}.xwd"; }

# The board: a black well, large in the window and beside its panel (a
# window not drawn yet is black all over).
eval "$(xdotool getwindowgeometry --shell "$window")"
board_shown() {
  shot
  read -r well_x well_y well_w well_h < <("$probe" well "$work/shot.xwd")
  [[ $well_x != none ]] && ((well_w >= 200 && well_h >= 300 && well_w < WIDTH - 100))
}
retry_for "$start_timeout" board_shown || fail "no board in the window"
board_shown
echo "ok: the board's well, $well_w x $well_h pixels"

# N starts a game: the well changes as its piece falls.
xdotool key n
sleep 1
shot started
moved=no
for ((tries = fall_timeout * 5; tries > 0; tries--)); do
  sleep 0.2
  shot
  if (($("$probe" diff "$work/started.xwd" "$work/shot.xwd" "$well_x" "$well_y" "$well_w" "$well_h") > 0)); then
    moved=yes
    break
  fi
done
[[ $moved == yes ]] || fail "nothing moved in the well after N"
kill -0 "$example_pid" 2>/dev/null || fail "the example ended"
echo "quick example e2e: passed"
