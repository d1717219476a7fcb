#!/usr/bin/env bash
# Runs the Windows test suite under Wine: ctest in build-win/ through the emulator
# (tools/windows/wine-run.sh); the PostgreSQL suites against the tests' throwaway server on
# 127.0.0.1, as on Linux. Extra arguments go to ctest.
set -uo pipefail
source "$(dirname "$0")/common.sh"
B=$REPO/build-win
source "$HERE/env.sh"
wineserver -k 2>/dev/null; wine_prefix_ready
START=$(date +%s)
ctest --test-dir "$B" -j"$JOBS" --timeout 900 --output-on-failure "$@" 2>&1 | tee "$B/windows-tests.log"
rc=${PIPESTATUS[0]}
wineserver -k 2>/dev/null
say "Windows suite under Wine: $(grep -E '^[0-9]+% tests passed' "$B/windows-tests.log" | tail -1) in $(( $(date +%s) - START )) s"
exit $rc
