# Shared by the example tests: builds an example against the installed
# package.
#   build_example CMAKE SOURCE BUILD PREFIX [cmake options]

build_example() {
  local cmake=$1 source=$2 build=$3 prefix=$4
  shift 4
  rm -rf "$build"
  mkdir -p "$build"
  "$cmake" -S "$source" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  "$cmake" --build "$build" -j2 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
}
