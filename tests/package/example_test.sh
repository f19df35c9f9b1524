#!/bin/sh
# Builds the example against the installed package, lets it play by itself
# offscreen and checks its counts: it drew, pieces landed, a row was reported
# and scored, the game ended with a message in the window, and a bad
# definition arrived as an error without ending the program.
# Usage: example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
cmake=$1 source=$2 build=$3 prefix=$4
shift 4
rm -rf "$build"
mkdir -p "$build"
"$cmake" -S "$source" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
"$cmake" --build "$build" -j2 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
output=$(QT_QPA_PLATFORM=offscreen "$build/board_example" --self-test)
echo "$output"

status=0
value() { echo "$output" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
expect() {  # expect NAME OPERATOR NUMBER
  actual=$(value "$1")
  [ -n "$actual" ] && [ "$actual" "$2" "$3" ] || { echo "FAIL: $1=$actual, expected $2 $3"; status=1; }
}
expect drawn -gt 0
expect shown -gt 0
expect landings -ge 2
expect rows -ge 1
expect lineFull -ge 1
expect score -ge 10
expect newPiece -gt "$(value landings)"
expect gameEnded -eq 1
expect errors -eq 1
expect running -eq 0
echo "$output" | grep -q '^ended: Game over' || { echo "FAIL: no end message in the window"; status=1; }
echo "$output" | grep -q '^failed: Piece 0 defines an empty matrix' || { echo "FAIL: no error message in the window"; status=1; }
exit $status
