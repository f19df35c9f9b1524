#!/bin/sh
# Builds the widget example against the installed package and starts it
# offscreen: it must show its window and keep running, without a warning
# from Qt (tests/unit/board_example_test.cpp plays its window).
# Usage: example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
. "$(dirname "$0")/example_lib.sh"
build_example "$@"
status=0
output=$(QT_QPA_PLATFORM=offscreen timeout 3 "$3/board_example" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 124 ] || { echo "FAIL: the example ended by itself with status $status"; exit 1; }
# What the offscreen platform says of itself is no warning of the example's.
if echo "$output" | grep -v -e 'XDG_RUNTIME_DIR' -e 'does not support propagateSizeHints' | grep -q .; then
  echo "FAIL: the example had something to say"
  exit 1
fi
