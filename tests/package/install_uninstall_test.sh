#!/usr/bin/env bash
# The uninstall target after a real install into a temporary prefix removes
# every file and link of CMake's install manifest and nothing else: no
# directory, no file of the user's or of another program in the installed
# directories. Whatever was changed after the install, it removes nothing
# outside the prefix and nothing reached through a link that replaced one of
# the prefix's directories; what it leaves it names, it removes the rest, and
# it fails. The installed program runs through its link, and the installed
# tree is one that software centres can read.
#   install_uninstall_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/plumo-install.XXXXXX")
# The build tree's own record of an earlier install is put back afterwards.
readonly records=(install_manifest.txt install_manifest_devel.txt install_prefix.txt)
mkdir "$work/saved"
for saved in "${records[@]}"; do
  [[ -e "$build/$saved" ]] && cp -p "$build/$saved" "$work/saved/"
done
restore() {
  for saved in "${records[@]}"; do
    rm -f "$build/$saved"
    [[ -e "$work/saved/$saved" ]] && cp -p "$work/saved/$saved" "$build/"
  done
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap restore EXIT

name=
fail() {
  echo "FAIL: $name: $*" >&2
  [[ -f "$work/log" ]] && tail -n 20 "$work/log" >&2
  exit 1
}

# Everything below a directory: kind, path and a link's target; links are not
# followed.
tree() { find "$1" -printf '%y\t%p\t%l\n' | sort; }

# Each case installs into $p (below $w, which also holds $w/victim), with
# DESTDIR and only COMPONENT if given, then changes what is there; the
# manifest's entries that match LEFT must be named and left, all others gone,
# and nothing else touched.
w=$work/case
p=$w/usr
# NAME | CHANGE (shell code) | LEFT (a pattern) | DESTDIR | COMPONENT
cases=(
  "a plain install|:|"
  "an install into DESTDIR|mkdir -p $p/bin && echo other >$p/bin/plumo||$w/stage"
  "the development files alone|:|||devel"
  "a directory replaced by a link to one outside|mv $p/share/applications $w/outside &&
    ln -s $w/outside $p/share/applications|$p/share/applications/*"
  "a directory replaced by a file|rm -r $p/share/metainfo && echo mine >$p/share/metainfo|$p/share/metainfo/*"
  "manifest entries outside the prefix|mkdir $p.old && echo other >$p.old/victim &&
    printf '\n%s\n%s\n%s' $w/victim $p/../victim $p.old/victim >>$build/install_manifest.txt|*/victim"
  "installed files now a directory and a named pipe|cd $p/share/doc/plumo && rm copyright changelog.gz &&
    mkdir copyright && mkfifo changelog.gz && cd - >/dev/null|$p/share/doc/plumo/*"
  "a directory made read-only (not as root)|chmod a-w $p/share/man/man6|$p/share/man/man6/*"
)
for row in "${cases[@]}"; do
  IFS='|' read -r -d '' name change left destdir component <<<"$row" || true
  left=${left%$'\n'} destdir=${destdir%$'\n'} component=${component%$'\n'}
  manifest=$build/install_manifest${component:+_$component}.txt
  if [[ $name == *"(not as root)" && $(id -u) == 0 ]]; then
    echo "skipped: $name"
    continue
  fi
  rm -rf "$w" "${records[@]/#/$build/}"
  # Another program's file in a directory that the install uses.
  mkdir -p "$p/share/applications"
  echo other >"$p/share/applications/other.desktop"
  echo other >"$w/victim"
  DESTDIR=$destdir cmake --install "$build" --prefix "$p" ${component:+--component "$component"} >"$work/log" 2>&1 ||
    fail "the install failed"
  if [[ -z $destdir$left$component ]]; then
    grep -qxF "$p/bin/plumo" "$manifest" || fail "the manifest leaves out bin/plumo"
    [[ -L "$p/bin/plumo" ]] || fail "bin/plumo is no link"
    [[ $("$p/bin/plumo" --version) == "plumo $version" ]] || fail "bin/plumo does not run the game"
    appstreamcli validate-tree --no-net "$p" >"$work/log" 2>&1 || fail "the installed tree is not valid"
  fi
  # The user's, in a directory that the install put files in.
  echo mine >"$(dirname "$destdir$(head -n 1 "$manifest")")/notes"
  eval "$change"

  : >"$work/gone"
  named=()
  # The manifest's last line has no line break.
  while IFS= read -r entry || [[ -n $entry ]]; do
    if [[ -n $left && $entry == $left ]]; then
      named+=("$entry")
    elif [[ -n $entry ]]; then
      echo "$destdir$entry" >>"$work/gone"
    fi
  done <"$manifest"
  tree "$w" | awk -F '\t' 'NR == FNR { gone[$0]; next } !($2 in gone)' "$work/gone" - >"$work/expected"

  status=0
  cmake --build "$build" --target uninstall >"$work/log" 2>&1 || status=$?
  tree "$w" | diff "$work/expected" - >&2 || fail "more or less than the installed files were removed"
  for entry in "${named[@]}"; do
    grep -qF "left $destdir$entry: " "$work/log" || fail "$entry is not named"
  done
  [[ $(grep -c "plumo_uninstall: left " "$work/log") == "${#named[@]}" ]] || fail "more than the files left are named"
  if ((${#named[@]})); then
    ((status != 0)) || fail "the uninstall did not fail"
  else
    ((status == 0)) || fail "the uninstall failed"
  fi
  echo "ok: $name"
done
echo "install and uninstall: passed"
