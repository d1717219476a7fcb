#!/usr/bin/env bash
# Builds (or finds) the cross-built libraries in the machine's cache and prints their prefixes,
# ';'-separated, for MARVODA_WIN_ROOTS. Three layers, each keyed by the hash of its script, the
# toolchain file, the Debian source versions and the layers below it, so a change to the
# project's own iconv rebuilds seconds of work, not Qt.
#   toolchain.sh --cached  prints them only when every layer is already in the cache (exit 1 if not)
set -euo pipefail
source "$(dirname "$0")/common.sh"
CACHED_ONLY=""; [ "${1:-}" = --cached ] && CACHED_ONLY=1
mkdir -p "$SRC" "$ROOT/logs"

# Debian's source packages (apt-get source --download-only skips what is already there).
fetch() {   # fetch <package/release> <file pattern that shows it is here>
  [ -n "$CACHED_ONLY" ] && return 0
  if ! compgen -G "$SRC/$2" >/dev/null; then
    (cd "$SRC" && apt-get source --download-only -qq "$1" >/dev/null 2>&1) || (cd "$SRC" && apt-get source --download-only "$1")
  fi
}
fetch qt6-base/bookworm 'qt6-base_6.4.2*.dsc'
fetch sqlite3/bookworm 'sqlite3_*.dsc'
fetch openssl/bookworm 'openssl_3.*.dsc'
fetch postgresql-15/bookworm 'postgresql-15_*.dsc'
fetch libsodium/bookworm 'libsodium_*.dsc'
fetch libzip/bookworm 'libzip_*.dsc'
fetch libxlsxwriter/bookworm 'libxlsxwriter_*.dsc'
fetch freexl/bookworm 'freexl_*.dsc'
# bookworm's mdbtools 1.0.0 tarballs are gone from the mirror; trixie's 1.0.1 tarballs are there
if [ -z "$CACHED_ONLY" ] && ! compgen -G "$SRC/mdbtools_1.0.1*.orig.tar.*" >/dev/null; then
  (cd "$SRC" && apt-get source --download-only mdbtools/trixie >/dev/null 2>&1 || true)
fi
compgen -G "$SRC/mdbtools_1.0.1*.orig.tar.*" >/dev/null || { echo "mdbtools 1.0.1 source missing" >&2; exit 1; }

srcs() { (cd "$SRC" && ls $* 2>/dev/null | sort | tr '\n' ' '); }
key() { { echo "$1"; shift; for f in "$@"; do [ -f "$f" ] && cat "$f" || echo "$f"; done; } | sha256sum | cut -c1-12; }

layer() {   # layer <name> <key> <script>  -> prints the prefix
  local name=$1 k=$2 script=$3 P=$ROOT/$1-$2
  if [ ! -f "$P/.done" ]; then
    [ -n "$CACHED_ONLY" ] && { echo "layer $name ($k) is not in $ROOT" >&2; exit 1; }
    say "building layer $name ($k), log $ROOT/logs/$name-$k.log" >&2
    local T=$ROOT/tmp-$name-$k START=$(date +%s)
    rm -rf "$T" "$P"
    # the prefix path is compiled into .pc files: build straight into the final place, marked done at the end
    if ! bash "$script" "$P" "$T" >"$ROOT/logs/$name-$k.log" 2>&1; then
      tail -30 "$ROOT/logs/$name-$k.log" >&2; echo "layer $name failed" >&2; exit 1
    fi
    echo "$(( $(date +%s) - START ))" > "$P/.seconds"
    rm -rf "$T"; touch "$P/.done"
    say "layer $name done in $(cat "$P/.seconds") s" >&2
  fi
  echo "$P"
}
K1=$(key "$(srcs 'qt6-base_*.dsc' 'sqlite3_*.dsc')" "$HERE/layer-qt.sh" "$TOOLCHAIN_FILE")
L1=$(layer qt "$K1" "$HERE/layer-qt.sh")
K2=$(key "$K1 $(srcs 'openssl_*.dsc' 'postgresql-15_*.dsc' 'libsodium_*.dsc' 'libzip_*.dsc' 'libxlsxwriter_*.dsc')" "$HERE/layer-libs.sh")
L2=$(MARVODA_WIN_BELOW="$L1" layer libs "$K2" "$HERE/layer-libs.sh")
K3=$(key "$K2 $(srcs 'freexl_*.dsc' 'mdbtools_*')" "$HERE/layer-own.sh" "$HERE"/iconv/*)
L3=$(MARVODA_WIN_BELOW="$L1;$L2" layer own "$K3" "$HERE/layer-own.sh")
echo "$L1;$L2;$L3"
