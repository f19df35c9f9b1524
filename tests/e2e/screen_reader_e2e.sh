#!/usr/bin/env bash
# What a real screen reader speaks of the real game (screen_reader.sh: Orca,
# speech-dispatcher and espeak-ng into a null sink, on buses and an X server
# of their own): the window on focus, the score and minutes on Orca's
# status-bar command, and at the end the message with the score and its
# button. Orca's own words are English; the game's are the language's.
#   screen_reader_e2e.sh LANGUAGE PLUMO
set -euo pipefail

here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"
source "$here/screen_reader.sh"

language=$1 plumo=$2
case "$language" in
  en) score='Score = 0' minutes='0 Minutes' ended='Game Complete, You Scored \(\d+\)' ;;
  de) score='Punkte: 0' minutes='0 Minuten' ended='Spiel beendet\. Du hast \d+ Punkte erzielt\.' ;;
  *) echo "usage: $0 en|de PLUMO" >&2; exit 2 ;;
esac
readonly speech_timeout=10
readonly faster=23 # presses of Page Up: a tick every 80 ms

begin_work screen-reader program_pid "${screen_reader_pids[@]}"

fail() {
  echo "FAIL ($language): $*" >&2
  echo "Orca spoke:" >&2
  spoken_since 0 | sed 's/^/  /' >&2
  [[ -f "$work/program.log" ]] && tail -n 20 "$work/program.log" >&2
  exit 1
}

# Waits for a line spoken after the mark; fails with what was spoken instead.
expect_spoken() {
  local what=$1 pattern=$2 mark=$3
  wait_spoken "$pattern" "$speech_timeout" "$mark" >/dev/null || fail "$what"
}

start_screen_reader "$work" || fail "the screen reader did not start"

mark=$(speech_mark)
start_under_reader "$language" "$work/program.log" "$plumo" || fail "the game did not start"
expect_spoken "the window on focus" '^Plumo frame\.$' "$mark"

# The Orca key (Insert) with the keypad's Enter: once the title, twice in a
# row the status bar.
mark=$(speech_mark)
press Insert+KP_Enter Insert+KP_Enter
expect_spoken "the status bar" '^Status statusbar\.$' "$mark"
expect_spoken "the score in the status bar" "^$score\\.\$" "$mark"
expect_spoken "the minutes in the status bar" "^$minutes\\.\$" "$mark"

# The end: each piece dropped where it enters, at full speed, until the
# message's window is there. No key is pressed into the message: the
# focus stays where it opened.
press $(printf 'Prior %.0s' $(seq "$faster"))
mark=$(speech_mark)
message_shown() {
  (($(xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null | wc -l) > 1))
}
for ((piece = 0; ; ++piece)); do
  retry_for 1 message_shown && break
  ((piece < 40)) || fail "the game did not end after 40 pieces dropped"
  press Down
done
expect_spoken "the end-of-game message" "^alert Plumo\\.\$" "$mark"
expect_spoken "the message's text" "^$ended\$" "$mark"
expect_spoken "the message's button" '^OK push button\.$' "$mark"
echo "ok ($language); Orca spoke:"
spoken_since 0 | sed 's/^/  /'
