#!/usr/bin/env bash
# Installing into a prefix and uninstalling leaves the prefix as it was: every
# file and link gone (the link on the PATH too), the directories that the
# install made removed, those that were there before kept, and what the user
# put into ours afterwards kept with the directories that hold it. Whatever
# characters the prefix holds, nothing outside it is touched; a record entry
# outside it is refused, and a directory of ours that is now a symbolic link
# is not followed. The installed program runs through its link, and the
# installed tree is one that software centres can read.
#   install_uninstall_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2

# As the record spells it: no "//" or "/." in it.
work=$(realpath -s "$(mktemp -d "${TMPDIR:-/tmp}/plumo-install.XXXXXX")")
record=$build/install_record.txt
# The build tree's record of an earlier install is put back afterwards.
readonly records=(install_manifest.txt install_record.txt)
mkdir "$work/saved"
for saved in "${records[@]}"; do
  [[ -e "$build/$saved" ]] && cp -p "$build/$saved" "$work/saved/"
done
restore() {
  for saved in "${records[@]}"; do
    rm -f "$build/$saved"
    [[ -e "$work/saved/$saved" ]] && cp -p "$work/saved/$saved" "$build/"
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

install() { cmake --install "$build" --prefix "$1" >"$work/log" 2>&1; }
uninstall() { cmake --build "$build" --target uninstall >"$work/log" 2>&1; }

# The record's entry for a path: its length in bytes, then the path.
entry() { printf '%s %s %s\n' "$1" "$(printf %s "$2" | wc -c)" "$2"; }

# round_trip NAME PREFIX INSTALLS [USER_FILE...]: installs INSTALLS times,
# checks the installed game, makes the USER_FILEs (paths under the prefix, in
# directories of the install), uninstalls, and expects the prefix as it was
# plus the user's files and the directories that hold them.
round_trip() {
  local name=$1 prefix=$2 installs=$3 file
  shift 3
  tree "$prefix" >"$work/before"
  for ((i = 0; i < installs; i++)); do
    install "$prefix" || fail "$name: the install failed"
  done
  [[ $(<"$record") == *"$(entry file "$prefix/bin/plumo")"* ]] || fail "$name: the record leaves out bin/plumo"
  [[ -L "$prefix/bin/plumo" ]] || fail "$name: bin/plumo is no link"
  [[ $("$prefix/bin/plumo" --version) == "plumo $version" ]] || fail "$name: bin/plumo does not run the game"
  appstreamcli validate-tree --no-net "$prefix" >"$work/log" 2>&1 || fail "$name: the installed tree is not valid"
  cp "$work/before" "$work/expected"
  for file; do
    echo mine >"$prefix/$file"
    echo "./$file" >>"$work/expected"
    while [[ $file == */* ]]; do
      file=${file%/*}
      echo "./$file/" >>"$work/expected"
    done
  done
  uninstall || fail "$name: uninstall failed"
  [[ ! -e "$record" ]] || fail "$name: the record outlives the uninstall"
  tree "$prefix" >"$work/after"
  sort -u "$work/expected" | diff - "$work/after" >&2 || fail "$name: the prefix is not as it was before the install"
  echo "ok: $name"
}

mkdir "$work/empty"
round_trip "an empty prefix, installed twice" "$work/empty" 2
[[ -z $(ls -A "$work/empty") ]] || fail "the empty prefix is not empty"

# Like /usr/local: empty standard directories and another program's file.
mkdir -p "$work/usual"/{bin,lib,share/man,share/applications}
touch "$work/usual/share/applications/other.desktop"
round_trip "a prefix with directories of its own" "$work/usual" 1

# Prefixes whose names are patterns or lists to some. Each holds other
# programs' files, also in directories that the install uses, and the user
# adds files to ours; beside each lies a file that a prefix cut short at the
# character would name.
names=('[1]' '*' '?' ';' ' ' $'\n')
for ((n = 0; n < ${#names[@]}; n++)); do
  prefix=$work/names-$n/opt${names[n]}x
  mkdir -p "$prefix"/{bin,share/applications}
  echo other >"$prefix/bin/other"
  echo other >"$prefix/share/applications/other.desktop"
  echo other >"$work/names-$n/opt"
  round_trip "a prefix named $(printf %q "${prefix##*/}")" "$prefix" 1 lib/plumo/notes share/doc/plumo/notes
  [[ -f "$work/names-$n/opt" ]] || fail "$(printf %q "$prefix"): the file beside the prefix is gone"
done

# CMake's install takes a "\" for "/" and would make directories beside the
# prefix: such a prefix is refused before anything is put in place.
prefix=$work/backslash/opt\\x
mkdir -p "$prefix/bin"
echo other >"$prefix/bin/other"
install "$prefix" && fail "backslash: the install did not fail"
grep -qF "Refusing to install into" "$work/log" || fail "backslash: no message"
[[ $(tree "$work/backslash") == $'./opt\\x/\n./opt\\x/bin/\n./opt\\x/bin/other' ]] || fail "backslash: the install put something in place"
echo "ok: a prefix with a backslash"

# A DESTDIR install is uninstalled from the staging tree, not from the
# prefix that it stands for, where another install of the game may live.
mkdir -p "$work/real/bin" "$work/stage"
echo other >"$work/real/bin/plumo"
DESTDIR=$work/stage cmake --install "$build" --prefix "$work/real" >"$work/log" 2>&1 || fail "DESTDIR: the install failed"
[[ -L "$work/stage$work/real/bin/plumo" ]] || fail "DESTDIR: bin/plumo is not staged"
uninstall || fail "DESTDIR: uninstall failed"
[[ -z $(ls -A "$work/stage$work/real") ]] || fail "DESTDIR: the staged prefix is not empty"
[[ $(<"$work/real/bin/plumo") == other ]] || fail "DESTDIR: the file in the real prefix is gone"
echo "ok: a DESTDIR install"

# A record entry outside the prefix, or a damaged one, is refused, and
# nothing is removed.
prefix=$work/refused/usr
mkdir -p "$prefix"
echo other >"$work/refused/victim"
install "$prefix" || fail "refused: the install failed"
cp "$record" "$work/record"
bad_entries=(
  "$(entry file "$work/refused/victim")"
  "$(entry file "$prefix/../victim")"
  "file 999 $prefix/bin/plumo"
)
for bad in "${bad_entries[@]}"; do
  { cat "$work/record" && echo "$bad"; } >"$record"
  uninstall && fail "refused: uninstall did not fail with $bad"
  grep -qF "nothing was removed" "$work/log" || fail "refused: no message for $bad"
  [[ -f "$work/refused/victim" ]] || fail "refused: the file outside the prefix is gone with $bad"
  [[ -L "$prefix/bin/plumo" ]] || fail "refused: the installed files were removed all the same with $bad"
done
cp "$work/record" "$record"
uninstall || fail "refused: uninstall without the bad entries failed"
[[ -z $(ls -A "$prefix") ]] || fail "refused: the prefix is not empty"
echo "ok: entries outside the prefix and damaged ones"

# The prefix "/", in a record made here (installing there needs root): what
# it lists goes, the directories made for it too.
mkdir -p "$work/root/made"
echo ours >"$work/root/made/file"
echo other >"$work/root/other"
{
  entry prefix /
  directory=$work
  while [[ $directory == /?* ]]; do
    entry existing "$directory"
    directory=${directory%/*}
  done
  entry file "$work/root/made/file"
} >"$record"
uninstall || fail "root: uninstall failed"
[[ $(tree "$work/root") == ./other ]] || fail "root: not removed"
echo "ok: the prefix /"

# A directory of ours that is now a symbolic link to one outside, with files
# of the same names there, is not followed; the rest goes, and once the link
# is gone, a second try finishes.
prefix=$work/linked/usr
mkdir -p "$prefix"
install "$prefix" || fail "linked: the install failed"
mv "$prefix/share/applications" "$work/outside"
echo other >"$work/outside/other.desktop"
ln -s "$work/outside" "$prefix/share/applications"
tree "$work/outside" >"$work/before"
uninstall && fail "linked: uninstall did not fail"
grep -qF "symbolic link" "$work/log" || fail "linked: no message"
tree "$work/outside" | diff "$work/before" - >&2 || fail "linked: files outside the prefix were removed"
[[ $(tree "$prefix") == $'./share/\n./share/applications' ]] || fail "linked: more than the link is left"
rm "$prefix/share/applications"
uninstall || fail "linked: the second try failed"
[[ -z $(ls -A "$prefix") ]] || fail "linked: the prefix is not empty"
echo "ok: a directory that is now a symbolic link"
echo "install and uninstall: passed"
