#!/usr/bin/env bash
# The desktop entry and the metainfo pass their validators, and speak every
# language that the game's translations do.
#   desktop_files_test.sh DESKTOP_ENTRY METAINFO TRANSLATIONS_DIR
set -euo pipefail

desktop_entry=$1
metainfo=$2
translations=$3
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# SingleMainWindow came with version 1.5 of the desktop entry format; a
# validator that knows only 1.4 takes it for an unknown key. That complaint
# alone is left out.
readonly newer_key='file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"'
report=$(desktop-file-validate "$desktop_entry" 2>&1 || true)
problems=$(grep -vF "$newer_key" <<<"$report" | grep . || true)
if [[ -n "$problems" ]]; then
  echo "FAIL: desktop-file-validate:" >&2
  echo "$problems" >&2
  failures=$((failures + 1))
fi

# Strict: infos and warnings fail too; pedantic hints do not.
if ! appstreamcli validate --no-net --strict "$metainfo"; then
  echo "FAIL: appstreamcli validate" >&2
  failures=$((failures + 1))
fi

# The desktop entry's texts, and the metainfo's summary and every paragraph
# and item of its description, in each language; English has no file of its
# own to translate.
languages=()
for file in "$translations"/plumo_*.ts; do
  language=$(basename "$file" .ts)
  language=${language#plumo_}
  [[ $language == en ]] || languages+=("$language")
done
((${#languages[@]} > 0)) || fail "no translations in $translations"
paragraphs=$(grep -c '<p>' "$metainfo")
items=$(grep -c '<li>' "$metainfo")
for language in "${languages[@]}"; do
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=." "$desktop_entry" || fail "desktop entry: no $key[$language]"
  done
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "metainfo: no summary in $language"
  (($(grep -c "<p xml:lang=\"$language\">" "$metainfo") == paragraphs)) ||
    fail "metainfo: not all $paragraphs paragraphs in $language"
  (($(grep -c "<li xml:lang=\"$language\">" "$metainfo") == items)) ||
    fail "metainfo: not all $items items in $language"
done

((failures == 0)) || exit 1
echo "desktop entry and metainfo: valid, in ${languages[*]} too"
