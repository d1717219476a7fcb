#!/usr/bin/env bash
# The emulator of the Windows build (CMAKE_CROSSCOMPILING_EMULATOR): runs a Windows program of
# build-win/ under Wine as ctest and the build start it, with
# - the working folder on C: (where the shop's files are; /tmp exists on Z: and hides path faults),
# - build-win/bin (the runtime DLLs) on the search path, Qt's plugins in build-win/plugins,
# - the QT_* variables, which Wine does not hand to Windows programs, set through cmd,
# - the bundled Chinese font for the offscreen platform (Wine has none of its own),
# - paths of this machine (the source folder, Unix paths among the arguments) as Windows paths.
set -uo pipefail
exe=$1; shift
B=$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
source "$(dirname "$0")/env.sh"
wine_prefix_ready
export WINEPATH=$(winepath -w "$B/bin")
[ -n "${MARVODA_SOURCE_DIR:-}" ] && export MARVODA_SOURCE_DIR=$(winepath -w "$MARVODA_SOURCE_DIR")
sets="set QT_QPA_FONTDIR=$(winepath -w "$B/fonts")&& "
while IFS='=' read -r name value; do
  [ -n "$name" ] && sets+="set $name=$value&& "
done < <(env | grep -E '^QT_[A-Z_]*=' || true)
args=""
for a in "$@"; do
  if [[ "$a" == /* ]] && [ -d "$(dirname "$a")" ]; then a=$(winepath -w "$a"); fi
  args+=" \"$a\""
done
run=$WINEPREFIX/drive_c/marvoda-run/$(basename "$exe" .exe)-$$
mkdir -p "$run" && cd "$run"
wine cmd /c "${sets}\"$(winepath -w "$exe")\"${args}"
rc=$?
cd / && rm -rf "$run"
exit $rc
