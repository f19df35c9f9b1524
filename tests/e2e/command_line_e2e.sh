#!/usr/bin/env bash
# The real program without a display: --help, --version and bad arguments
# answer without one; starting the game without a usable display prints one
# line and exits with status 1. --help speaks the user's language. The keys
# that the English --help lists are those of the README, the manual page and
# the metainfo, word for word.
#   command_line_e2e.sh PLUMO VERSION README MAN_PAGE METAINFO
set -euo pipefail

plumo=$1
version=$2
readme=$3
man_page=$4
metainfo=$5

readonly run_timeout=30  # seconds; the program must not hang on any of these
# English, the program's own language, unless a case names another.
unset LANGUAGE LC_ALL LC_MESSAGES LANG

work=$(mktemp -d "${TMPDIR:-/tmp}/plumo-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME EXPECTED_STATUS [ENV...] -- ARGS...: runs the program from the
# work directory with no display, unless the ENV settings give one.
run() {
  local name=$1 expected=$2
  shift 2
  local settings=()
  while [[ $1 != -- ]]; do settings+=("$1"); shift; done
  shift
  local status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "${settings[@]}" \
    timeout "$run_timeout" "$plumo" "$@" >"$work/out" 2>"$work/err") || status=$?
  if ((status != expected)); then
    fail "$name: exit status $status, not $expected"
    sed 's/^/  | /' "$work/err" >&2
  fi
}

run "--version" 0 -- --version
[[ $(cat "$work/out") == "plumo $version" ]] || fail "--version printed '$(cat "$work/out")'"
[[ ! -s "$work/err" ]] || fail "--version wrote to standard error"

run "--help" 0 -- --help
cp "$work/out" "$work/help"
grep -q '^Usage: plumo' "$work/help" || fail "--help has no usage line"
grep -q -- '--version' "$work/help" || fail "--help does not list --version"

# --help in the language that the environment names, also where that locale
# is not installed here; the English help above where it names English first,
# or only languages that the game does not have.
declare -A usage=(
  [de]="Aufruf: plumo [--help | --version]"
  [fr]=$'Utilisation\xc2\xa0: plumo [--help | --version]'
  [es]="Uso: plumo [--help | --version]"
  [en]="Usage: plumo [--help | --version]"
)
for case in "de LANGUAGE=de" "de LC_ALL=de_DE.UTF-8" "de LANGUAGE=it:de" \
            "fr LANGUAGE=fr" "fr LC_ALL=fr_FR.UTF-8" "fr LC_MESSAGES=fr_BE.UTF-8" \
            "es LANGUAGE=es" "es LC_ALL=es_ES.UTF-8" "es LANG=es_MX.UTF-8" \
            "en LANGUAGE=en" "en LC_ALL=C" "en LANGUAGE=en_GB:de" "en LANG=it_IT.UTF-8"; do
  language=${case%% *} setting=${case#* }
  run "--help with $setting" 0 "$setting" -- --help
  [[ $(head -n 1 "$work/out") == "${usage[$language]}" ]] ||
    fail "--help with $setting begins '$(head -n 1 "$work/out")', not '${usage[$language]}'"
  [[ $language != en ]] || cmp -s "$work/out" "$work/help" || fail "--help with $setting: not the English help"
  [[ ! -s "$work/err" ]] || fail "--help with $setting wrote to standard error: $(cat "$work/err")"
done

# Output that cannot be written is an error: one line on standard error, with
# the reason, and status 1. The sinks: a full device, a closed standard
# output, and a pipe whose reader has gone, with SIGPIPE ignored as a caller
# may leave it.
write_to() {
  local sink=$1 option=$2
  case $sink in
    full) timeout "$run_timeout" "$plumo" "$option" >/dev/full ;;
    closed) timeout "$run_timeout" "$plumo" "$option" >&- ;;
    gone-reader)
      local pipe reader status=0
      exec {pipe}> >(:)
      reader=$!
      wait "$reader"
      (trap '' PIPE && exec timeout "$run_timeout" "$plumo" "$option" >&"$pipe") || status=$?
      exec {pipe}>&-
      return "$status"
      ;;
  esac
}
for option in --help --version; do
  for sink in "full:No space left on device" "closed:Bad file descriptor" "gone-reader:Broken pipe"; do
    status=0
    write_to "${sink%%:*}" "$option" 2>"$work/err" || status=$?
    ((status == 1)) || fail "$option to ${sink%%:*}: exit status $status, not 1"
    [[ $(cat "$work/err") == "plumo: cannot write to standard output: ${sink#*:}" ]] ||
      fail "$option to ${sink%%:*}: printed '$(cat "$work/err")'"
  done
done

for bad in --bogus -x level-9; do
  run "$bad" 2 -- "$bad"
  name=${bad#-}
  [[ ! -s "$work/out" ]] || fail "$bad printed to standard output"
  grep -qF "'${name#-}'" "$work/err" || fail "$bad: the error does not name it: $(cat "$work/err")"
done

# No usable display: one line on standard error, status 1 (not an abort).
run "no display" 1 --
[[ $(cat "$work/err") == "plumo: cannot open a display: set DISPLAY or WAYLAND_DISPLAY" ]] ||
  fail "no display: printed '$(cat "$work/err")'"
free_display=$((4000 + RANDOM % 1000))
while [[ -e /tmp/.X11-unix/X$free_display || -e /tmp/.X$free_display-lock ]]; do
  free_display=$((free_display + 1))
done
for settings in "DISPLAY=:$free_display" "WAYLAND_DISPLAY=no-compositor-here QT_QPA_PLATFORM=wayland"; do
  # shellcheck disable=SC2086 # one word for each setting
  run "$settings" 1 $settings --
  (($(wc -l <"$work/err") == 1)) && grep -q "^plumo: cannot open a display (.*): .*set DISPLAY or WAYLAND_DISPLAY" "$work/err" ||
    fail "$settings: printed '$(cat "$work/err")'"
done

# The keys, as the README's table has them.
keys=$(sed -n '/^## Keys/,/^## /p' "$readme" | sed -n 's/^| \([^|]*[^ ]\) *| \(.*[^ ]\) *|$/\1\t\2/p' | tail -n +2)
(($(wc -l <<<"$keys") == 14)) || fail "the README's table of keys has $(wc -l <<<"$keys") rows, not 14"
while IFS=$'\t' read -r key does; do
  grep -qxF "  $(printf '%-16s' "$key")$does" "$work/help" || fail "--help: no line for $key: $does"
  grep -A1 -xF "$key" "$man_page" | grep -qxF "$does" || fail "manual page: no entry for $key: $does"
  grep -qF "<li>$key: $does</li>" "$metainfo" || fail "metainfo: no item for $key: $does"
done <<<"$keys"
(($(grep -c '^  [A-Z]' <(sed -n '/^Keys:/,/^$/p' "$work/help")) == 14)) || fail "--help lists other keys too"

((failures == 0)) || exit 1
echo "command line: passed"
