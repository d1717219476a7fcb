#!/usr/bin/env bash
# Installs, builds and runs every test (the data-layer suites also against a throwaway
# PostgreSQL server on 127.0.0.1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --with-test-tools
ctest --test-dir build --output-on-failure -j2 --timeout 900
# The Windows suite under Wine: run by `bash tools/windows.sh`, and here when asked
# (MARVODA_WINDOWS_SUITE=1) on a machine that has the Windows libraries. It is not yet part of the
# default run because several of its binaries still fail under Wine (see the README's figures).
if [ "${MARVODA_WINDOWS_SUITE:-0}" = 1 ] && roots=$(bash tools/windows/toolchain.sh --cached 2>/dev/null); then
  bash tools/windows/install.sh >/dev/null
  bash tools/windows/build.sh "$roots"
  bash tools/windows/test.sh
elif [ "${MARVODA_WINDOWS_SUITE:-0}" = 1 ]; then
  echo "Windows suite not run: no cached Windows libraries in ${MARVODA_WIN_CACHE:-/var/cache/marvoda-windows} (bash tools/windows.sh builds them)"
  exit 1
else
  echo "Windows suite not run: it does not pass under Wine yet; MARVODA_WINDOWS_SUITE=1 bash tools/test.sh or bash tools/windows.sh runs it"
fi
