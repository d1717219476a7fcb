#!/usr/bin/env bash
# The Windows program, on a Debian 12 machine as root:
#   bash tools/windows.sh            install the tools, build the libraries (cached), cross-build
#                                    into build-win/, run the Windows suite under Wine, make
#                                    build-win/marvoda-setup-<version>.exe and check it
#   bash tools/windows.sh toolchain  only the tools and the cached libraries
#   bash tools/windows.sh build      ... and the cross build, no tests
# The libraries' cache is /var/cache/marvoda-windows (MARVODA_WIN_CACHE); a second run reuses it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows/common.sh
what=${1:-all}
times=()
step() {   # step <name> <command...>: its time is noted, its failure passed on
  local name=$1 start status=0; shift
  start=$(date +%s)
  "$@" || status=$?
  times+=("$name $(( $(date +%s) - start )) s")
  return $status
}
step install bash tools/windows/install.sh
start=$(date +%s)
ROOTS=$(bash tools/windows/toolchain.sh)
times+=("toolchain $(( $(date +%s) - start )) s")
if [ "$what" != toolchain ]; then
  step cross-build bash tools/windows/build.sh "$ROOTS"
  if [ "$what" = all ]; then
    rc=0
    step tests-under-wine bash tools/windows/test.sh || rc=$?
    step installer bash tools/windows/installer.sh
    step installer-checks bash tools/windows/check-installer.sh || rc=$?
  fi
fi
printf '%s\n' "${times[@]}" | tee build-win/windows-times.txt 2>/dev/null || printf '%s\n' "${times[@]}"
exit "${rc:-0}"
