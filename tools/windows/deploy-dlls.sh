#!/usr/bin/env bash
# Copies into DEST every DLL the given Windows programs and plugins load that Windows itself
# does not have, following each DLL's own imports: deploy-dlls.sh DEST SEARCH_DIRS FILE...
# (SEARCH_DIRS ':'-separated).
set -euo pipefail
dest=$1; search=$2; shift 2
declare -A seen
queue=("$@")
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}; queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=""
    IFS=: read -ra dirs <<<"$search"
    for d in "${dirs[@]}"; do
      cand=$(find "$d" -maxdepth 1 -iname "$dll" 2>/dev/null | head -1)
      [ -n "$cand" ] && { found=$cand; break; }
    done
    [ -z "$found" ] && continue   # a DLL of Windows itself (kernel32, user32, ...)
    [ -f "$dest/$(basename "$found")" ] || cp "$found" "$dest/"
    queue+=("$found")
  done
done
