#!/usr/bin/env bash
# Installing into a prefix and uninstalling leaves the prefix as it was: every
# file and link gone (the link on the PATH too), the directories that the
# install made removed, those that were there before kept. The installed
# program runs through its link, and the installed tree is one that software
# centres can read.
#   install_uninstall_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/plumo-install.XXXXXX")
# The build tree's record of an earlier install is put back afterwards.
readonly records=(install_manifest.txt install_directories.txt)
mkdir "$work/saved"
for record in "${records[@]}"; do
  [[ -e "$build/$record" ]] && cp -p "$build/$record" "$work/saved/"
done
restore() {
  for record in "${records[@]}"; do
    rm -f "$build/$record"
    [[ -e "$work/saved/$record" ]] && cp -p "$work/saved/$record" "$build/"
  done
  rm -rf "$work"
}
trap restore EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/log" ]] && tail -n 20 "$work/log" >&2
  exit 1
}

# Everything under the prefix, with a trailing / for directories.
tree() { (cd "$1" && find . -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | sort); }

# round_trip NAME PREFIX INSTALLS: installs INSTALLS times, checks the
# installed game, uninstalls, and expects the prefix as it was.
round_trip() {
  local name=$1 prefix=$2 installs=$3
  tree "$prefix" >"$work/before"
  for ((i = 0; i < installs; i++)); do
    cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 || fail "$name: the install failed"
  done
  grep -qxF "$prefix/bin/plumo" "$build/install_manifest.txt" || fail "$name: the manifest leaves out bin/plumo"
  [[ -L "$prefix/bin/plumo" ]] || fail "$name: bin/plumo is no link"
  [[ $("$prefix/bin/plumo" --version) == "plumo $version" ]] || fail "$name: bin/plumo does not run the game"
  appstreamcli validate-tree --no-net "$prefix" >"$work/log" 2>&1 || fail "$name: the installed tree is not valid"
  cmake --build "$build" --target uninstall >"$work/log" 2>&1 || fail "$name: uninstall failed"
  tree "$prefix" >"$work/after"
  diff "$work/before" "$work/after" >&2 || fail "$name: the prefix is not as it was before the install"
  echo "ok: $name"
}

mkdir "$work/empty"
round_trip "an empty prefix, installed twice" "$work/empty" 2
[[ -z $(ls -A "$work/empty") ]] || fail "the empty prefix is not empty"

# Like /usr/local: empty standard directories and another program's file.
mkdir -p "$work/usual"/{bin,lib,share/man,share/applications}
touch "$work/usual/share/applications/other.desktop"
round_trip "a prefix with directories of its own" "$work/usual" 1
echo "install and uninstall: passed"
