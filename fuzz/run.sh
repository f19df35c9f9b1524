#!/usr/bin/env bash
# Runs the fuzz targets of the fuzz preset on their seed corpora.
#   fuzz/run.sh runs N [TARGET]     N executions of each target (or of TARGET:
#                                   board or wave); what they find new is thrown
#                                   away. The board target then plays N/10 more
#                                   inputs on a new board as well, which must end
#                                   like its shared one.
#   fuzz/run.sh seconds S [TARGET]  S seconds of each; new inputs are kept in
#                                   build-fuzz/corpus/TARGET, the log in
#                                   build-fuzz/TARGET.log
# Inputs that fail are written to build-fuzz/ as crash-<hash> (or leak-, timeout-).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

export ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/unit/lsan.supp

usage() {
  echo "usage: $0 runs N [board|wave] | seconds S [board|wave]" >&2
  exit 2
}
[[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage
mode=$1 amount=$2
case "${3:-all}" in
  all) targets=(board wave) ;;
  board | wave) targets=("$3") ;;
  *) usage ;;
esac

# fuzz TARGET LIMIT...: one run of TARGET on its seeds, with its dictionary.
fuzz() {
  local target=$1 found log
  shift
  if [[ $mode == seconds ]]; then
    found=$build/corpus/$target
    log=$build/$target.log
    mkdir -p "$found"
  else
    found=$(mktemp -d)
    log=$found.log
  fi
  local status=0
  "$build/fuzz/${target}_fuzz" "$@" -max_len=4096 -dict="$root/fuzz/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$build/" "$found" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  if [[ $status -eq 0 ]]; then
    # The rate is whole seconds over whole seconds: worth showing for long runs only.
    local stats='^(Done|stat::number_of_executed_units|stat::new_units_added'
    [[ $mode == seconds ]] && stats+='|stat::average_exec_per_sec'
    grep -a -E "$stats)" "$log" |
      sed "s/^/fuzz ${label:-$target}: /"
  else
    cat "$log"
    echo "fuzz $target: failed; the input is in build-fuzz/ (see above)" >&2
  fi
  [[ $mode == seconds ]] || rm -rf "$found" "$log"
  return "$status"
}

for target in "${targets[@]}"; do
  case $mode in
    runs)
      fuzz "$target" -runs="$amount"
      if [[ $target == board ]]; then
        BOARD_FUZZ_REPLAY=1 label="board, replayed" fuzz board -runs=$((amount / 10))
      fi
      ;;
    seconds) fuzz "$target" -max_total_time="$amount" ;;
    *) usage ;;
  esac
done
