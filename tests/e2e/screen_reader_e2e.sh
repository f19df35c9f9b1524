#!/usr/bin/env bash
# What a real screen reader speaks of the real game and of the QML example
# (screen_reader.sh: Orca, speech-dispatcher and espeak-ng into a null sink,
# on buses and an X server of their own): the window and the board's name
# and state on focus; the board's announcements of a move, a turn, the
# heights (H), the landing place (L), a new piece, the pause, the
# resumption and the end with the score; in the game the score and minutes
# on Orca's status-bar command and the end's message with its button.
# Orca's own words are English; the board's are the language's. The
# example's own texts are English only; its board speaks the language of
# the translation beside its main file (i18n/qml_<language>.qm).
#   screen_reader_e2e.sh LANGUAGE game PLUMO
#   screen_reader_e2e.sh LANGUAGE quick QML_TOOL QML_IMPORT_DIR EXAMPLE_DIR TRANSLATIONS_DIR
set -euo pipefail

here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"
source "$here/screen_reader.sh"

language=$1 face=$2
shift 2
case "$language" in
  en) score='Score = 0' minutes='0 Minutes' ended='Game Complete, You Scored \(\d+\)'
      board='24 by 32 game board canvas' state='falling in column \d+\. Next: .+\. Rows removed: 0\.'
      column='Column \d+' turned='Turned, column \d+' piece='[^,]+, column \d+\. Next: [^.]+'
      heights='Heights of columns \d+ to \d+: \d+(, \d+)+' lands='Lands in columns? \d+.*, rows? \d+.* from the bottom\. Fills no row'
      piece_column=', column (\d+)\. Next: ' rows_removed='(1 row|\d+ rows)'
      paused='Paused' resumed='Resumed' over='Game over' ;;
  de) score='Punkte: 0' minutes='0 Minuten' ended='Spiel beendet\. Du hast \d+ Punkte erzielt\.'
      board='Spielfeld, 24 mal 32 canvas' state='fällt in Spalte \d+\. Als Nächstes: .+\. Entfernte Reihen: 0\.'
      column='Spalte \d+' turned='Gedreht, Spalte \d+' piece='[^,]+, Spalte \d+\. Als Nächstes: [^.]+'
      heights='Höhen, Spalten \d+ bis \d+: \d+(, \d+)+' lands='Landet in Spalten? \d+.*, Reihen? \d+.* von unten\. Füllt keine Reihe'
      piece_column=', Spalte (\d+)\. Als Nächstes: ' rows_removed='(1 Reihe|\d+ Reihen)'
      paused='Pause' resumed='Weiter' over='Spiel vorbei' ;;
  *) echo "usage: $0 en|de game PLUMO | quick QML_TOOL QML_IMPORT_DIR EXAMPLE_DIR TRANSLATIONS_DIR" >&2; exit 2 ;;
esac
case "$face" in
  game) plumo=$1 game_score=${score% 0}' \d+' ;;
  # The example's score is its own, in English. Its well is narrowed to four
  # columns, where a player by ear fills a row within a few pieces.
  quick) qml_tool=$1 qml_import=$2 example=$3 translations=$4 game_score='Score = \d+'
         board=${board/24/4} ;;
  *) echo "usage: $0 en|de game|quick ..." >&2; exit 2 ;;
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
if [[ $face == game ]]; then
  start_under_reader "$language" "$work/program.log" "$plumo" || fail "the game did not start"
  expect_spoken "the window on focus" '^Plumo frame\.$' "$mark"
else
  # A fixed seed, set from here: the same kinds in every run, in a narrow well.
  mkdir -p "$work/qml/i18n"
  cp "$translations/plumo_$language.qm" "$work/qml/i18n/qml_$language.qm" 2>/dev/null || true
  printf 'import "file:%s"\nMain { seed: 7; columns: 4 }\n' "$example" >"$work/qml/Seeded.qml"
  start_under_reader "$language" "$work/program.log" "$qml_tool" -I "$qml_import" "$work/qml/Seeded.qml" ||
    fail "the example did not start"
fi
expect_spoken "the board's name on focus" "^$board\\.\$" "$mark"
expect_spoken "the board's state on focus" "$state\$" "$mark"

# The board's announcements, each after its key.
announced() {
  expect_spoken "$1" "^notification $2\\.\$" "$3"
}
for step in "Left:a move:$column" "Up:a turn:$turned" "h:the heights:$heights" "l:the landing place:$lands" \
  "p:the pause:$paused" "p:the resumption:$resumed" "Down:a new piece:$piece"; do
  IFS=: read -r key what words <<<"$step"
  mark=$(speech_mark)
  press "$key"
  announced "$what" "$words" "$mark"
done

if [[ $face == quick ]]; then
  # Played by ear to a removed row: the driver decides its keys only from what
  # Orca speaks (place_by_ear.py); the row is said with the example's score.
  mark=$(speech_mark)
  /usr/bin/python3 "$here/place_by_ear.py" "$speech_log" "$piece_column" "^$rows_removed\\. Score = " 8 \
    >"$work/driver.log" 2>&1 || { cat "$work/driver.log" >&2; fail "no row removed by ear"; }
  sed 's/^/  driver: /' "$work/driver.log"
  expect_spoken "a removed row with the score" "^notification $rows_removed\\. Score = [1-9]\\d*\\." "$mark"
fi

if [[ $face == game ]]; then
  # The Orca key (Insert) with the keypad's Enter: once the title, twice in a
  # row the status bar.
  mark=$(speech_mark)
  press Insert+KP_Enter Insert+KP_Enter
  expect_spoken "the status bar" '^Status statusbar\.$' "$mark"
  expect_spoken "the score in the status bar" "^$score\\.\$" "$mark"
  expect_spoken "the minutes in the status bar" "^$minutes\\.\$" "$mark"
fi

# The end: each piece dropped where it enters, at full speed, until the
# game's message window is there, or the example's end is announced. No key
# is pressed into the message: the focus stays where it opened.
press $(printf 'Prior %.0s' $(seq "$faster"))
mark=$(speech_mark)
ended() {
  if [[ $face == game ]]; then
    (($(xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null | wc -l) > 1))
  else
    wait_spoken "^notification $over" 1 "$mark" >/dev/null 2>&1
  fi
}
for ((piece = 0; ; ++piece)); do
  retry_for 1 ended && break
  ((piece < 40)) || fail "the game did not end after 40 pieces dropped"
  press Down
done
announced "the end with the score" "$over\\. $game_score" "$mark"
if [[ $face == game ]]; then
  expect_spoken "the end-of-game message" "^alert Plumo\\.\$" "$mark"
  expect_spoken "the message's text" "^$ended\$" "$mark"
  expect_spoken "the message's button" '^OK push button\.$' "$mark"
fi
echo "ok ($language, $face); Orca spoke:"
spoken_since 0 | sed 's/^/  /'
