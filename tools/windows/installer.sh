#!/usr/bin/env bash
# Packs build-win/dist/QuorinMarvoda into build-win/marvoda-setup-<version>.exe.
set -euo pipefail
source "$(dirname "$0")/common.sh"
B=$REPO/build-win
D=$B/dist/QuorinMarvoda
VERSION=$(sed -n 's/^set(MARVODA_VERSION \(.*\))/\1/p' "$REPO/cmake/package.cmake")
cp "$B/marvoda.ico" "$D/"
# The uninstaller's list: every file, then every folder deepest first (RMDir leaves a folder that
# still holds something, such as a book or a backup put there).
L=$B/dist/uninstall-files.nsh
( cd "$D"
  find . -type f | sed 's#^\./##; s#/#\\#g' | sort | sed 's#^#  Delete "$INSTDIR\\#; s#$#"#'
  find . -mindepth 1 -type d | awk '{ print length($0) " " $0 }' | sort -rn | cut -d' ' -f2- | sed 's#^\./##; s#/#\\#g' | sed 's#^#  RMDir "$INSTDIR\\#; s#$#"#'
) > "$L"
SIZEKB=$(du -sk "$D" | cut -f1)
OUT=$B/marvoda-setup-$VERSION.exe
$NICE makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$VERSION" -DSRCDIR="$D" -DFILES="$L" -DSIZEKB="$SIZEKB" \
  -DOUTFILE="$OUT" "$HERE/marvoda.nsi"
say "installer $(basename "$OUT") $(du -h "$OUT" | cut -f1)"
