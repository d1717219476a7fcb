#!/usr/bin/env bash
# The installer's checks, in a fresh Wine prefix: a silent install; the program started from
# its Start-menu shortcut reaches the first start ("首次使用"); a book made from the command line
# in a folder on C:; an update over it keeps every book; the uninstaller removes the program,
# its shortcuts and its entry, and no book, backup or export.
set -uo pipefail
source "$(dirname "$0")/common.sh"
B=$REPO/build-win
VERSION=$(sed -n 's/^set(MARVODA_VERSION \(.*\))/\1/p' "$REPO/cmake/package.cmake")
SETUP=$B/marvoda-setup-$VERSION.exe
export MARVODA_WINEPREFIX=$B/wine-install
rm -rf "$MARVODA_WINEPREFIX" "$MARVODA_WINEPREFIX.lock"
source "$HERE/env.sh"
C=$WINEPREFIX/drive_c
INST="$C/Program Files/QuorinMarvoda"
PRODUCT=QuorinMarvoda建材行业版
failed=0; passed=0
check() {   # check <what> <command...>
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "PASS   : $what"; else failed=$((failed + 1)); echo "FAIL!  : $what"; fi
}
wineserver -k 2>/dev/null
wine_prefix_ready

timeout 300 wine "$SETUP" /S; wineserver -w
check "silent install puts the program into Program Files" test -f "$INST/marvoda.exe"
check "help documents beside the program" test -f "$INST/Marvoda操作说明书.pdf" -a -f "$INST/Marvoda功能问答.txt"
check "Start-menu shortcut" test -f "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/$PRODUCT.lnk"
check "desktop shortcut" test -f "$C/users/Public/Desktop/$PRODUCT.lnk"
check "Apps & features entry with the version" \
  bash -c "wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuorinMarvoda' /v DisplayVersion 2>/dev/null | grep -q '$VERSION'"

# The first start, from the shortcut, on a display of its own.
cat > "$B/first-start.sh" <<IN
#!/bin/bash
wine start 'C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$PRODUCT.lnk' >/dev/null 2>&1
for i in \$(seq 1 120); do
  xdotool search --name '首次使用' >/dev/null 2>&1 && { echo shown; break; }
  sleep 0.5
done
command -v import >/dev/null && import -window root "$B/first-start.png" 2>/dev/null
wine taskkill /f /im marvoda.exe >/dev/null 2>&1
wineserver -k
IN
chmod +x "$B/first-start.sh"
wineserver -k 2>/dev/null
shown=$(timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" "$B/first-start.sh")
check "the Start-menu shortcut starts the program to its first start (首次使用)" test "$shown" = shown
check "no book written into Program Files" test ! -e "$INST/KLVData1.db"

# A book from the command line, in a folder named in Chinese on C:.
out=$(cd "$C" && timeout 120 wine "C:\\Program Files\\QuorinMarvoda\\marvoda.exe" --create-database --data-dir 'C:\商店账套' 2>&1)
echo "$out"
check "a book made from the command line prints where it is" grep -q '已创建账套' <<<"$out"
check "the book is in its folder on C:" test -f "$C/商店账套/KLVData1.db"
# What a shop keeps: a book in the user's data folder, a backup and an export.
LOCAL=$C/users/$(whoami)/AppData/Local/marvoda
mkdir -p "$LOCAL/数据备份库" "$LOCAL/导出" "$INST/导出"
echo book > "$LOCAL/KLVData1.db"; echo backup > "$LOCAL/数据备份库/备份.db"; echo export > "$LOCAL/导出/商品.xlsx"
echo export > "$INST/导出/放在程序旁.xlsx"

timeout 300 wine "$SETUP" /S; wineserver -w
check "an update keeps every book" test -f "$C/商店账套/KLVData1.db" -a -f "$LOCAL/KLVData1.db" -a -f "$INST/导出/放在程序旁.xlsx"

timeout 300 wine "C:\\Program Files\\QuorinMarvoda\\uninstall.exe" /S; sleep 2; wineserver -w
check "the uninstaller removes the program" test ! -e "$INST/marvoda.exe" -a ! -e "$INST/Qt6Core.dll" -a ! -e "$INST/uninstall.exe"
check "the uninstaller removes the shortcuts" test ! -e "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/$PRODUCT.lnk" -a ! -e "$C/users/Public/Desktop/$PRODUCT.lnk"
check "the uninstaller removes its entry" \
  bash -c "! wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuorinMarvoda' >/dev/null 2>&1"
check "books, backups and exports stay" test -f "$C/商店账套/KLVData1.db" -a -f "$LOCAL/KLVData1.db" -a -f "$LOCAL/数据备份库/备份.db" -a -f "$LOCAL/导出/商品.xlsx" -a -f "$INST/导出/放在程序旁.xlsx"
wineserver -k 2>/dev/null
echo "installer checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
