#!/usr/bin/env bash
# Installs, builds and runs every test (the data-layer suites also against a throwaway
# PostgreSQL server on 127.0.0.1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --with-test-tools
ctest --test-dir build --output-on-failure -j2 --timeout 900
# The Windows suite under Wine, whenever this machine has the Windows libraries (the first
# `bash tools/windows.sh` builds them, in about 1.5 h: too long for every test run).
if roots=$(bash tools/windows/toolchain.sh --cached 2>/dev/null); then
  bash tools/windows/install.sh >/dev/null
  bash tools/windows/build.sh "$roots"
  bash tools/windows/test.sh
else
  echo "Windows suite not run: no Windows libraries in ${MARVODA_WIN_CACHE:-/var/cache/marvoda-windows} yet (bash tools/windows.sh builds them once, then this command runs it too)"
fi
