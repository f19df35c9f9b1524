#!/bin/sh
# Builds the example against the installed package, lets it play by itself
# offscreen and checks its counts: it drew, pieces landed, a row was reported
# and scored, the game ended with a message in the window, and a bad
# definition arrived as an error without ending the program.
# Usage: example_test.sh CMAKE EXAMPLE_SOURCE BUILD_DIR PREFIX [cmake options]
set -eu
. "$(dirname "$0")/example_lib.sh"
build_example "$@"
output=$(QT_QPA_PLATFORM=offscreen "$3/board_example" --self-test)
echo "$output"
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
