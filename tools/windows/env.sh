# Sourced: the Wine environment of the Windows build folder $B (tests, the icon tool, the installer check).
export WINEARCH=win64
export LANG=zh_CN.UTF-8   # a Chinese Windows: code page 936 (tools/windows/install.sh makes the locale)
unset LC_ALL LC_CTYPE
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko to fetch
export WINEPREFIX=${MARVODA_WINEPREFIX:-$B/wine}
wine_prefix_ready() {   # made once, by one caller while the others wait
  [ -f "$WINEPREFIX/.marvoda-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"; flock 9
  if [ ! -f "$WINEPREFIX/.marvoda-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    # a crash returns exit code 5 instead of waiting at Wine's dialog
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # Qt 6 expects Windows 10; Wine presents itself as Windows 7 by default
    wine winecfg -v win10 >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.marvoda-ready"
  fi
  flock -u 9; exec 9>&-
}
