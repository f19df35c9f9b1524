#!/usr/bin/env bash
# Installing and uninstalling leaves the prefix as it was: every file and link
# gone (the link on the PATH too), the directories that the install made
# removed (the prefix too when the install made it), those that were there
# before kept, empty ones among them, and what the user put into ours
# afterwards kept with the directories that hold it. Whatever the prefix's
# name holds (a link followed by "..", characters that are patterns or lists
# to some), the record names where the files really went, and nothing else is
# touched. Every install of the build tree is undone, a failed one too. A
# record that is cut short or names something outside the prefix, a prefix
# replaced after the install, and a directory of ours that is now a symbolic
# link are refused before anything is removed; a file that cannot be removed
# fails the uninstall with its name. The installed program runs through its
# link, and the installed tree is one that software centres can read.
#   install_uninstall_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2

# Resolved, as the record names paths.
work=$(realpath -e "$(mktemp -d "${TMPDIR:-/tmp}/plumo-install.XXXXXX")")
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
rm -f "$record"

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/log" ]] && tail -n 20 "$work/log" >&2
  exit 1
}

# Everything under a directory, with a trailing / for directories; links are
# not followed.
tree() { (cd "$1" && find . -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | sort); }

install() { cmake --install "$build" --prefix "$1" >"$work/log" 2>&1; }
uninstall() { cmake --build "$build" --target uninstall >"$work/log" 2>&1; }

# A record entry: kind, identity ("device:inode" of a directory, "-" for a
# file), the path's length in bytes and the path.
entry() { printf '%s %s %s %s\n' "$1" "$2" "$(printf %s "$3" | wc -c)" "$3"; }
identity() { stat -c %d:%i -- "$1"; }
# The record's last line holds the length of all before it.
seal() { printf 'end %s\n' "$(wc -c <"$1")" >>"$1"; }

# round_trip NAME ROOT PREFIX INSTALLS [USER_FILE...]: installs into PREFIX
# (which may lie below ROOT) INSTALLS times, checks the installed game, makes
# the USER_FILEs (paths under the prefix, in directories of the install),
# uninstalls, and expects ROOT as it was plus the user's files and the
# directories that hold them.
round_trip() {
  local name=$1 root=$2 prefix=$3 installs=$4 file real
  shift 4
  tree "$root" >"$work/before"
  for ((i = 0; i < installs; i++)); do
    install "$prefix" || fail "$name: the install failed"
  done
  real=$(realpath -e -- "$prefix")
  [[ $(<"$record") == *"$(entry file - "$real/bin/plumo")"* ]] || fail "$name: the record leaves out $real/bin/plumo"
  [[ -L "$prefix/bin/plumo" ]] || fail "$name: bin/plumo is no link"
  [[ $("$prefix/bin/plumo" --version) == "plumo $version" ]] || fail "$name: bin/plumo does not run the game"
  appstreamcli validate-tree --no-net "$prefix" >"$work/log" 2>&1 || fail "$name: the installed tree is not valid"
  cp "$work/before" "$work/expected"
  for file; do
    echo mine >"$real/$file"
    file=${real#"$(realpath -e -- "$root")"}/$file
    echo ".$file" >>"$work/expected"
    while [[ $file == /*/* ]]; do
      file=${file%/*}
      echo ".$file/" >>"$work/expected"
    done
  done
  uninstall || fail "$name: uninstall failed"
  [[ ! -e "$record" ]] || fail "$name: the record outlives the uninstall"
  tree "$root" >"$work/after"
  sort -u "$work/expected" | diff - "$work/after" >&2 || fail "$name: $root is not as it was before the install"
  echo "ok: $name"
}

mkdir "$work/empty"
round_trip "an empty prefix, installed twice" "$work/empty" "$work/empty" 2
[[ -z $(ls -A "$work/empty") ]] || fail "the empty prefix is not empty"

# Like /usr/local: standard directories, empty ones among them where the
# install puts files, and another program's file.
mkdir -p "$work/usual"/{bin,libexec,lib/pkgconfig,lib/qt6/qml,lib/x86_64-linux-gnu/qt6/plugins/designer}
mkdir -p "$work/usual"/share/{man,applications}
touch "$work/usual/share/applications/other.desktop"
round_trip "a prefix with directories of its own" "$work/usual" "$work/usual" 1

mkdir "$work/made"
round_trip "a prefix that the install makes, with the directory above it" "$work/made" "$work/made/new/prefix" 1

# The kernel resolves the link before the "..", so the files go to real/p;
# the user's x/p, with files of the same names, is no part of the install.
mkdir -p "$work/dotdot/real/sub" "$work/dotdot/x/p/bin" "$work/dotdot/x/p/share/doc/plumo"
ln -s ../real/sub "$work/dotdot/x/link"
echo mine >"$work/dotdot/x/p/bin/plumo"
echo mine >"$work/dotdot/x/p/share/doc/plumo/copyright"
round_trip "a prefix with .. after a link" "$work/dotdot" "$work/dotdot/x/link/../p" 1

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
  round_trip "a prefix named $(printf %q "${prefix##*/}")" "$prefix" "$prefix" 1 lib/plumo/notes share/doc/plumo/notes
  [[ -f "$work/names-$n/opt" ]] || fail "$(printf %q "$prefix"): the file beside the prefix is gone"
done

# Two prefixes from one build tree: one uninstall undoes both.
mkdir -p "$work/two"/{a,b/bin}
echo other >"$work/two/b/bin/other"
tree "$work/two" >"$work/before"
install "$work/two/a" || fail "two prefixes: the first install failed"
install "$work/two/b" || fail "two prefixes: the second install failed"
uninstall || fail "two prefixes: uninstall failed"
tree "$work/two" | diff "$work/before" - >&2 || fail "two prefixes: not as they were before the installs"
echo "ok: two prefixes"

# An install that fails part way, on a file where a directory is to go, is
# undone as far as it went.
prefix=$work/failed
mkdir -p "$prefix/share"
echo mine >"$prefix/share/metainfo"
tree "$prefix" >"$work/before"
install "$prefix" && fail "failed install: the install did not fail"
[[ -L "$prefix/bin/plumo" ]] || fail "failed install: it failed before bin/plumo, which the case needs"
uninstall || fail "failed install: uninstall failed"
tree "$prefix" | diff "$work/before" - >&2 || fail "failed install: the prefix is not as it was before the install"
echo "ok: an install that failed part way"

# CMake's install takes a "\" for "/" and would make directories beside the
# prefix: such a prefix is refused before anything is put in place.
prefix=$work/backslash/opt\\x
mkdir -p "$prefix/bin"
echo other >"$prefix/bin/other"
install "$prefix" && fail "backslash: the install did not fail"
grep -qF "Refusing to install into" "$work/log" || fail "backslash: no message"
[[ $(tree "$work/backslash") == $'./opt\\x/\n./opt\\x/bin/\n./opt\\x/bin/other' ]] || fail "backslash: the install put something in place"
[[ ! -e "$record" ]] || fail "backslash: a record was written"
echo "ok: a prefix with a backslash"

# A DESTDIR install is uninstalled from the staging tree, not from the
# prefix that it stands for, where another install of the game may live.
mkdir -p "$work/real/bin" "$work/stage"
echo other >"$work/real/bin/plumo"
DESTDIR=$work/stage cmake --install "$build" --prefix "$work/real" >"$work/log" 2>&1 || fail "DESTDIR: the install failed"
[[ -L "$work/stage$work/real/bin/plumo" ]] || fail "DESTDIR: bin/plumo is not staged"
uninstall || fail "DESTDIR: uninstall failed"
[[ -z $(ls -A "$work/stage") ]] || fail "DESTDIR: the staging tree is not empty"
[[ $(<"$work/real/bin/plumo") == other ]] || fail "DESTDIR: the file in the real prefix is gone"
echo "ok: a DESTDIR install"

# Records that are cut short, or name a file or a directory made by the
# install outside the prefix, are refused, and nothing is removed.
prefix=$work/refused/usr
mkdir -p "$prefix"
echo other >"$work/refused/victim"
mkdir "$work/refused/beside"
install "$prefix" || fail "refused: the install failed"
cp "$record" "$work/record"
tree "$work/refused" >"$work/installed"
lines=$(wc -l <"$work/record")
bytes=$(wc -c <"$work/record")
with_entry() { head -n -1 "$work/record" >"$record" && printf '%s\n' "$1" >>"$record" && seal "$record"; }
bad_records=(
  "with_entry '$(entry file - "$work/refused/victim")'"
  "with_entry '$(entry file - "$prefix/../victim")'"
  "with_entry 'file - 999 $prefix/bin/plumo'"
  "with_entry '$(entry made "$(identity "$work/refused/beside")" "$work/refused/beside")'"
  "head -n $((lines / 2)) '$work/record' >'$record'"
  "head -n $((lines - 1)) '$work/record' >'$record'"
  "head -c $((bytes / 2)) '$work/record' >'$record'"
)
for bad in "${bad_records[@]}"; do
  eval "$bad"
  uninstall && fail "refused: uninstall did not fail with: $bad"
  grep -qF "nothing was removed" "$work/log" || fail "refused: no message with: $bad"
  tree "$work/refused" | diff "$work/installed" - >&2 || fail "refused: something was removed with: $bad"
done
cp "$work/record" "$record"
uninstall || fail "refused: uninstall with the good record failed"
[[ -z $(ls -A "$prefix") ]] || fail "refused: the prefix is not empty"
echo "ok: records cut short or naming what lies outside the prefix"

# The prefix "/", in a record made here (installing there needs root): what
# it lists goes, the directory made for it too.
mkdir -p "$work/root/made"
echo ours >"$work/root/made/file"
echo other >"$work/root/other"
{
  entry prefix "$(identity /)" /
  directory=$work/root
  while [[ $directory == /?* ]]; do
    entry existing "$(identity "$directory")" "$directory"
    directory=${directory%/*}
  done
  entry made "$(identity "$work/root/made")" "$work/root/made"
  entry file - "$work/root/made/file"
} >"$record"
seal "$record"
uninstall || fail "root: uninstall failed"
[[ $(tree "$work/root") == ./other ]] || fail "root: not removed"
echo "ok: the prefix /"

# The prefix replaced after the install, by a link to a copy in which the
# user edited a file or by a copy of its own: refused, nothing removed; with
# the prefix put back, everything goes.
prefix=$work/swap/p
install "$prefix" || fail "swap: the install failed"
cp -a "$prefix" "$work/swap/copy"
echo edited >"$work/swap/copy/share/doc/plumo/copyright"
mv "$prefix" "$work/swap/old"
for replacement in "ln -s copy '$prefix'" "cp -a '$work/swap/old' '$prefix'"; do
  eval "$replacement"
  tree "$work/swap" >"$work/before"
  uninstall && fail "swap: uninstall did not fail with the prefix replaced by: $replacement"
  grep -qF "nothing was removed" "$work/log" || fail "swap: no message with: $replacement"
  tree "$work/swap" | diff "$work/before" - >&2 || fail "swap: something was removed with: $replacement"
  rm -rf "$prefix"
done
tree "$work/swap/copy" >"$work/before"
mv "$work/swap/old" "$prefix"
uninstall || fail "swap: uninstall with the prefix put back failed"
[[ ! -e "$prefix" ]] || fail "swap: the prefix that the install made is left"
tree "$work/swap/copy" | diff "$work/before" - >&2 || fail "swap: the copy was changed"
echo "ok: a prefix replaced after the install"

# A directory of ours that is now a symbolic link to one outside, with files
# of the same names there: refused, nothing removed; once the link is gone,
# the rest goes.
prefix=$work/linked/usr
mkdir -p "$prefix"
install "$prefix" || fail "linked: the install failed"
mv "$prefix/share/applications" "$work/outside"
echo other >"$work/outside/other.desktop"
ln -s "$work/outside" "$prefix/share/applications"
tree "$work/linked" >"$work/before"
tree "$work/outside" >"$work/outside-before"
uninstall && fail "linked: uninstall did not fail"
grep -qF "symbolic link" "$work/log" || fail "linked: no message"
tree "$work/outside" | diff "$work/outside-before" - >&2 || fail "linked: files outside the prefix were removed"
tree "$work/linked" | diff "$work/before" - >&2 || fail "linked: files in the prefix were removed"
rm "$prefix/share/applications"
uninstall || fail "linked: the second try failed"
[[ -z $(ls -A "$prefix") ]] || fail "linked: the prefix is not empty"
echo "ok: a directory that is now a symbolic link"

# An installed file that cannot be removed (now a directory of the user's):
# the uninstall names it and fails, removes the rest and keeps the record for
# another try.
prefix=$work/stuck/usr
mkdir -p "$prefix"
install "$prefix" || fail "stuck: the install failed"
stuck=$prefix/share/doc/plumo/copyright
rm "$stuck"
mkdir "$stuck"
echo mine >"$stuck/mine"
uninstall && fail "stuck: uninstall did not fail"
grep -qF "$stuck" "$work/log" || fail "stuck: the message does not name $stuck"
[[ -f "$record" ]] || fail "stuck: the record is gone"
[[ $(tree "$prefix") == $'./share/\n./share/doc/\n./share/doc/plumo/\n./share/doc/plumo/copyright/\n'./share/doc/plumo/copyright/mine ]] ||
  fail "stuck: more than the file that cannot be removed is left: $(tree "$prefix")"
rm -r "$stuck"
uninstall || fail "stuck: the second try failed"
[[ -z $(ls -A "$prefix") ]] || fail "stuck: the prefix is not empty"
echo "ok: a file that cannot be removed"
echo "install and uninstall: passed"
