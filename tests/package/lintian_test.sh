#!/usr/bin/env bash
# The packages of this version, all of them in PACKAGE_DIR, pass lintian
# without an error or a warning, and every program and library in them is
# linked with BIND_NOW (with RELRO, a read-only offset table), which lintian
# reports only as information.
#   lintian_test.sh PACKAGE_DIR VERSION
# Skipped (status 77) when PACKAGE_DIR holds no package of VERSION.
set -euo pipefail
shopt -s nullglob

debs=("$1"/*_"$2"_*.deb)
if ((${#debs[@]} == 0)); then
  echo "SKIP: no package in $1: run make package"
  exit 77
fi
lintian --fail-on error,warning --info "${debs[@]}"

root=$(mktemp -d "${TMPDIR:-/tmp}/plumo-lintian.XXXXXX")
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
elf_files=0
failures=0
while IFS= read -r -d '' file; do
  cmp -s -n 4 "$file" <(printf '\177ELF') || continue
  elf_files=$((elf_files + 1))
  if ! readelf -d "$file" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW'; then
    echo "FAIL: ${file#"$root"} is not linked with BIND_NOW" >&2
    failures=$((failures + 1))
  fi
done < <(find "$root" -type f -print0)
((elf_files > 0)) || { echo "FAIL: the packages hold no program or library" >&2; exit 1; }
((failures == 0)) || exit 1
echo "ok: lintian, and $elf_files programs and libraries linked with BIND_NOW"
