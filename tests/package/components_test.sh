#!/bin/sh
# find_package(Plumo CONFIG REQUIRED COMPONENTS ...) for each subset of the
# components, against the whole install and against the development files
# alone: what is installed is found, with no more than it needs (quick alone
# without Qt Widgets), and a missing component fails with its name.
# Usage: components_test.sh CMAKE WHOLE_PREFIX BUILD_TREE WORK
set -u
cmake=$1 whole=$2 build=$3 work=$4
status=0
rm -rf "$work" && mkdir -p "$work" || exit 1
devel=$work/devel-prefix
"$cmake" --install "$build" --component devel --prefix "$devel" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

# check PREFIX WANTED EXPECTED: EXPECTED is the targets the host gets, in the
# order board sound quick audio widgets, or "fails: TEXT" with a text the
# failure names.
check() {
  prefix=$1 wanted=$2 expected=$3
  dir=$work/host-$(echo "$prefix$wanted" | cksum | cut -d' ' -f1)
  output=$("$cmake" -S "$(dirname "$0")/components_host" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" \
    "-DWANTED=$wanted" 2>&1)
  result=$?
  case $expected in
    fails:*)
      text=${expected#fails: }
      if [ $result -eq 0 ] || ! printf '%s' "$output" | tr '\n' ' ' | grep -qF "$text"; then
        echo "FAIL: $(basename "$prefix") [$wanted]: expected a failure naming \"$text\":"
        printf '%s\n' "$output" | tail -n 12
        status=1
      fi ;;
    *)
      have=$(printf '%s\n' "$output" | sed -n 's/^-- have: //p')
      if [ $result -ne 0 ] || [ "$have" != "$expected" ]; then
        echo "FAIL: $(basename "$prefix") [$wanted]: expected \"$expected\", got \"$have\" (status $result)"
        printf '%s\n' "$output" | tail -n 12
        status=1
      fi ;;
  esac
}

check "$whole" "board;sound;quick" "board sound quick audio widgets"
check "$whole" "quick" "quick"
check "$whole" "board" "board widgets"
check "$whole" "sound" "board sound audio widgets"
check "$whole" "" "board sound quick audio widgets"
check "$whole" "board;dice" "fails: dice (there is no such component"
check "$devel" "board;sound" "board sound widgets"
check "$devel" "quick" "fails: the component quick (the QML module Plumo is not installed"
check "$devel" "board;sound;quick" "fails: qml6-module-plumo"
check "$devel" "" "board sound widgets"
[ $status -eq 0 ] && echo "ok: every subset of the components"
exit $status
