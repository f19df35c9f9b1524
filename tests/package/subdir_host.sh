#!/bin/sh
# Builds the add_subdirectory() host, runs it, and installs it twice into
# prefixes of its own. As it comes, the host's install holds nothing of ours.
# With PLUMO_INSTALL on, the host's export names the board as Plumo::board and
# the board's package comes along, still without anything of the game.
# Usage: subdir_host.sh CMAKE HOST_SOURCE PLUMO_SOURCE WORK_DIR [cmake options]
set -eu
cmake=$1 host=$2 plumo=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
configure() {
  "$cmake" -S "$host" -B "$work/build" -DPLUMO_SOURCE_DIR="$plumo" "$@" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
}
configure "$@"
"$cmake" --build "$work/build" -j2
QT_QPA_PLATFORM=offscreen "$work/build/app"

status=0
fail() { echo "FAIL: $*"; status=1; }

# As it comes: the host's own program and nothing else.
"$cmake" --install "$work/build" --prefix "$work/alone" >/dev/null
ours=$(cd "$work/alone" && find . -type f ! -path ./bin/app | sort)
[ -z "$ours" ] || fail "the host's install holds files of ours: $ours"

# With the board's install rules: a new configuration, nothing to rebuild.
configure "$@" -DPLUMO_INSTALL=ON
"$cmake" --install "$work/build" --prefix "$work/prefix" >/dev/null
grep -q 'Plumo::board' "$work"/prefix/lib*/cmake/Host/HostTargets.cmake ||
  fail "the host's export does not name Plumo::board"
ls "$work"/prefix/lib*/cmake/Plumo/PlumoConfig.cmake >/dev/null 2>&1 ||
  fail "the board's package was not installed with the host"
for unwanted in bin/plumo share/applications share/pixmaps share/icons share/metainfo; do
  [ ! -e "$work/prefix/$unwanted" ] || fail "$unwanted installed into the host's prefix"
done
if find "$work/prefix" -path '*designer*' | grep -q .; then fail "Designer plugin installed into the host's prefix"; fi
if find "$work/prefix" -name '*.wav' | grep -q .; then fail "the game's sounds installed into the host's prefix"; fi
exit $status
