#!/bin/sh
# Builds the QML game against the installed package and starts it offscreen:
# it must show its window and keep running (tests/unit/quick_game_test.cpp plays
# it), without a word from QML about a missing type or a failing binding.
# Usage: quick_example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
. "$(dirname "$0")/example_lib.sh"
build_example "$@"
status=0
output=$(QT_QPA_PLATFORM=offscreen timeout 3 "$3/quick_game" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 124 ] || { echo "FAIL: the game ended by itself with status $status"; exit 1; }
if echo "$output" | grep -E 'qml|QML|Error|error' | grep -v 'XDG_RUNTIME_DIR'; then
  echo "FAIL: QML had something to say"
  exit 1
fi
