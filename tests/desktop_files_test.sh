#!/usr/bin/env bash
# The desktop entry and the metainfo pass their validators.
#   desktop_files_test.sh DESKTOP_ENTRY METAINFO
set -euo pipefail

desktop_entry=$1
metainfo=$2
failures=0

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

((failures == 0)) || exit 1
echo "desktop entry and metainfo: valid"
