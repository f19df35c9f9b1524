#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, headless: in a fresh Wine
# prefix and with an X server of its own, both in a temporary folder, with
# the given folders (Qt's and MinGW's DLLs) on Wine's path. Exits with the
# program's status.
#   under_wine.sh DLL_FOLDER... -- PROGRAM [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/harness.sh"

folders=()
while [[ $# -gt 0 && $1 != -- ]]; do folders+=("$1"); shift; done
[[ $# -ge 2 ]] || { echo "usage: $0 DLL_FOLDER... -- PROGRAM [ARGUMENT...]" >&2; exit 2; }
shift

begin_work wine xvfb_pid
trap 'stop_private_wine; end_work' EXIT
start_private_xvfb "$work" 30 || { echo "the X server did not start" >&2; exit 1; }
start_private_wine "$work" 240 || { echo "the Wine prefix did not start" >&2; cat "$work/wineboot.log" >&2; exit 1; }
WINEPATH=$(IFS=';'; echo "${folders[*]}")
export WINEPATH
status=0
wine "$@" || status=$?
exit "$status"
