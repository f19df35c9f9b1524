#!/bin/sh
# Hosts built without CMake against an installed prefix: plain c++ with the
# flags of pkg-config's plumo-board and plumo-sound (a widget host), and of
# plumo-quick (a Qt Quick host); both then run and play.
# Usage: pkgconfig_test.sh PREFIX WORK_DIR CXX BOARD_HOST QUICK_HOST
set -eu
prefix=$1 work=$2 cxx=$3 board_host=$4 quick_host=$5
rm -rf "$work"
mkdir -p "$work"
PKG_CONFIG_PATH=$(echo "$prefix"/lib*/pkgconfig "$prefix"/lib/*/pkgconfig | tr ' ' ':')
export PKG_CONFIG_PATH

status=0
build() {  # build NAME SOURCE PACKAGES...
  name=$1 source=$2
  shift 2
  # shellcheck disable=SC2046
  "$cxx" -std=c++20 -o "$work/$name" "$source" $(pkg-config --cflags --libs "$@") 2>"$work/$name.log" ||
    { cat "$work/$name.log"; echo "FAIL: $name does not build with pkg-config $*"; status=1; return 1; }
}
if build board_host "$board_host" plumo-board plumo-sound; then
  QT_QPA_PLATFORM=offscreen "$work/board_host" || { echo "FAIL: the widget host did not play"; status=1; }
fi
if pkg-config --exists plumo-quick; then
  if build quick_host "$quick_host" plumo-quick; then
    QT_QPA_PLATFORM=offscreen "$work/quick_host" || { echo "FAIL: the Qt Quick host did not play"; status=1; }
  fi
fi
exit $status
