#!/usr/bin/env bash
# The emulator of the Windows build (CMAKE_CROSSCOMPILING_EMULATOR): runs a Windows program of
# build-win/ under Wine as ctest and the build start it, with
# - the working folder on C: (where the shop's files are; /tmp exists on Z: and hides path faults),
# - build-win/bin (the runtime DLLs) on the search path, Qt's plugins in build-win/plugins,
# - the QT_* variables, which Wine does not hand to Windows programs, set in a batch file,
# - the bundled Chinese font for the offscreen platform (Wine has none of its own),
# - paths of this machine (MARVODA_* variables, Unix paths among the arguments) as Windows paths.
set -uo pipefail
exe=$1; shift
B=$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
source "$(dirname "$0")/env.sh"
wine_prefix_ready
# Wine's own services, started with the first Windows program of a session (winepath too), keep
# that program's output open: started here on their own, they never hold a test's output, which
# would keep ctest waiting on that test until every other one has ended.
wine cmd /c exit </dev/null >/dev/null 2>&1
export WINEPATH=$(winepath -w "$B/bin")
# the tests' MARVODA_* paths (the source folder, the program) as Windows paths
for v in $(compgen -e | grep '^MARVODA_' || true); do
  if [[ "${!v}" == /* ]] && [ -e "${!v}" ]; then export "$v=$(winepath -w "${!v}")"; fi
done
run=$WINEPREFIX/drive_c/marvoda-run/$(basename "$exe" .exe)-$$
mkdir -p "$run" && cd "$run"
# One quoted argument to "wine cmd /c" reaches cmd with its quotes escaped as \", which cmd
# cannot read: the settings and the command go into a batch file instead.
{
  echo "@echo off"
  echo "set QT_QPA_FONTDIR=$(winepath -w "$B/fonts")"
  env | grep -E '^QT_[A-Z_]*=' | sed 's/^/set /' || true
  line="\"$(winepath -w "$exe")\""
  for a in "$@"; do
    if [[ "$a" == /* ]] && [ -d "$(dirname "$a")" ]; then a=$(winepath -w "$a"); fi
    line+=" \"$a\""
  done
  echo "$line"
  echo "exit /b %ERRORLEVEL%"
} | sed 's/$/\r/' | iconv -f UTF-8 -t CP936 > run.cmd   # cmd reads a batch file in the code page
# The output goes through a file: a console host that Wine now and then leaves behind for a
# killed child (a counter a test ends with TerminateProcess) would otherwise hold ctest's pipe
# open, and ctest would wait on that test until the host went.
wine cmd /c run.cmd >"$run.out" 2>&1
rc=$?
cat "$run.out"
cd / && rm -rf "$run" "$run.out"
exit $rc
