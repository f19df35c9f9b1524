#!/usr/bin/env bash
# Makes the QML example's reference in DIR: the example's QML files, its
# Main.qml taking the type Board from the stand-in Board.qml beside it
# instead of the module Plumo.
#   bench/quick_reference/make.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dir=$1
mkdir -p "$dir"
cp "$root/examples/quick_game/"*.qml "$here/Board.qml" "$dir/"
if ! grep -qx 'import Plumo' "$dir/Main.qml"; then
  echo "quick_reference: examples/quick_game/Main.qml no longer imports Plumo" >&2
  exit 1
fi
sed -i '/^import Plumo$/d' "$dir/Main.qml"
