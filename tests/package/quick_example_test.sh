#!/bin/sh
# Builds the QML game against the installed package, lets it play by itself
# offscreen and checks its counts: a row scored, the pause held the piece,
# the speed keys and the grid acted, and the game ended with its message.
# Usage: quick_example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
. "$(dirname "$0")/example_lib.sh"
build_example "$@"
output=$(QT_QPA_PLATFORM=offscreen timeout 60 "$3/quick_game" --self-test 2>&1 | sed -n 's/^qml: //p')
echo "$output"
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
