#!/bin/sh
# Builds the QML game against the installed package, lets it play by itself
# offscreen and checks its counts: a row scored, the pause held the piece,
# the speed keys and the grid acted, and the game ended with its message.
# Usage: quick_example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
cmake=$1 source=$2 build=$3 prefix=$4
shift 4
rm -rf "$build"
mkdir -p "$build"
"$cmake" -S "$source" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
"$cmake" --build "$build" -j2 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
output=$(QT_QPA_PLATFORM=offscreen timeout 60 "$build/quick_game" --self-test 2>&1 | sed -n 's/^qml: //p')
echo "$output"

status=0
value() { echo "$output" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
expect() {  # expect NAME OPERATOR NUMBER
  actual=$(value "$1")
  [ -n "$actual" ] && [ "$actual" "$2" "$3" ] || { echo "FAIL: $1=$actual, expected $2 $3"; status=1; }
}
expect rows -ge 1
expect lineFull -ge 1
expect score -ge 10
expect newPiece -gt "$(value landings)"
expect gameEnded -eq 1
expect errors -eq 0
expect running -eq 0
expect held -eq 1
expect faster -eq 960
expect interval -eq 1000
expect grid -eq 1
echo "$output" | grep -q "^ended: Game Complete, You Scored ($(value score))\$" ||
  { echo "FAIL: no end message"; status=1; }
exit $status
