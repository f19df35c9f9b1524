#!/usr/bin/env bash
# Runs the board fuzz target from the fuzz preset on the seed corpus.
#   fuzz/run.sh runs N      N executions; what it finds new is thrown away
#   fuzz/run.sh seconds S   S seconds; new inputs are kept in build-fuzz/corpus,
#                           the log in build-fuzz/fuzz.log
# Inputs that fail are written to build-fuzz/ as crash-<hash> (or leak-, timeout-).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzzer=$root/build-fuzz/fuzz/board_fuzz

export ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

case "${1:-}" in
  runs)
    found=$(mktemp -d)
    log=$found.log
    trap 'rm -rf "$found" "$log"' EXIT
    limit=(-runs="$2")
    ;;
  seconds)
    found=$root/build-fuzz/corpus
    log=$root/build-fuzz/fuzz.log
    mkdir -p "$found"
    limit=(-max_total_time="$2")
    ;;
  *)
    echo "usage: $0 runs N | seconds S" >&2
    exit 2
    ;;
esac

if "$fuzzer" "${limit[@]}" -max_len=4096 -dict="$root/fuzz/board.dict" -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/" "$found" "$root/fuzz/corpus" >"$log" 2>&1; then
  grep -a -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" | sed 's/^/fuzz: /'
else
  cat "$log"
  echo "fuzz: failed; the input is in build-fuzz/ (see above)" >&2
  exit 1
fi
