#!/usr/bin/env bash
# Installs, builds and runs every test (the data-layer suites also against a throwaway
# PostgreSQL server on 127.0.0.1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --with-test-tools
ctest --test-dir build --output-on-failure -j2 --timeout 900
# The Windows suite under Wine, when this machine has the Windows libraries (built once by
# bash tools/windows.sh; never built here: that takes the better part of an hour).
if roots=$(bash tools/windows/toolchain.sh --cached 2>/dev/null); then
  bash tools/windows/install.sh >/dev/null
  bash tools/windows/build.sh "$roots"
  bash tools/windows/test.sh
else
  echo "Windows suite not run: no cached Windows libraries in ${MARVODA_WIN_CACHE:-/var/cache/marvoda-windows} (bash tools/windows.sh builds them)"
fi
