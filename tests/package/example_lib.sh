# Shared by the example tests: builds an example against the installed
# package and checks the counts its --self-test prints.
#   build_example CMAKE SOURCE BUILD PREFIX [cmake options]
#   expect NAME OPERATOR NUMBER      (on the counts in $output)

build_example() {
  local cmake=$1 source=$2 build=$3 prefix=$4
  shift 4
  rm -rf "$build"
  mkdir -p "$build"
  "$cmake" -S "$source" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  "$cmake" --build "$build" -j2 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
}

status=0
value() { echo "$output" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
expect() {
  actual=$(value "$1")
  [ -n "$actual" ] && [ "$actual" "$2" "$3" ] || { echo "FAIL: $1=$actual, expected $2 $3"; status=1; }
}
