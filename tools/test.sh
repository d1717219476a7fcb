#!/usr/bin/env bash
# Installs, builds and runs every test (the data-layer suites also against a throwaway
# PostgreSQL server on 127.0.0.1), on Linux and, cross-built for Windows, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --with-test-tools
ctest --test-dir build --output-on-failure -j2 --timeout 900
# The Windows program too: its libraries (built once into /var/cache/marvoda-windows, 25 min on a
# fresh machine, then reused), the cross build, the Windows suite under Wine, the installer and
# its checks.
bash tools/windows.sh
