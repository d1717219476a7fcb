#!/usr/bin/env bash
# Layer 3: the project's own iconv (tools/windows/iconv) and the two readers that need it,
# FreeXL and mdbtools' libmdb, cross-built into the prefix $1.
set -euo pipefail
source "$(dirname "$0")/common.sh"
P=$1; B=$2
mkdir -p "$P"/{bin,lib/pkgconfig,include} "$B"

say "iconv"
$NICE $CC -O2 -Wall -Wextra -shared -o "$P/bin/iconv.dll" "$HERE/iconv/iconv.c" -Wl,--out-implib,"$P/lib/libiconv.dll.a"
cp "$HERE/iconv/iconv.h" "$HERE/iconv/localcharset.h" "$P/include/"

say "freexl"
(cd "$B" && dpkg-source --no-check -x "$SRC"/freexl_*.dsc >/dev/null)
mkdir -p "$B/freexl" && cd "$B/freexl"
$NICE "$(ls -d "$B"/freexl-*/)/configure" --host=$HOST --prefix="$P" --disable-static --enable-shared \
  CPPFLAGS="-I$P/include" LDFLAGS="-L$P/lib" LIBS=-liconv >/dev/null
$NICE make -j"$JOBS" >/dev/null && make install >/dev/null

say "libmdb"
# 1.0.1 on MinGW: configure puts libtool's -no-undefined into LDFLAGS before its iconv link test
# (so the am_cv_* answers below); the build is not VPATH-clean (-I<build>/include, include first);
# MinGW's locale type is _locale_t; configure's -D_spawnv=spawnv clashes with process.h and the
# fake glib lacks g_memdup2 (own CFLAGS).
mkdir -p "$B/mdbsrc" && tar xf "$SRC"/mdbtools_1.0.1.orig.tar.* -C "$B/mdbsrc" --strip-components=1
(cd "$B/mdbsrc" && $NICE autoreconf -i -f >/dev/null 2>&1)
mkdir -p "$B/mdb" && cd "$B/mdb"
$NICE "$B/mdbsrc/configure" --host=$HOST --prefix="$P" --disable-static --enable-shared --disable-glib --disable-man \
  --with-libiconv-prefix="$P" am_cv_func_iconv=yes am_cv_lib_iconv=yes LIBICONV=-liconv LTLIBICONV=-liconv \
  CPPFLAGS="-I$B/mdb/include -I$P/include" LDFLAGS="-L$P/lib" >/dev/null
$NICE make -C include >/dev/null
sed -i 's/^typedef locale_t mdb_locale_t;/typedef _locale_t mdb_locale_t;/' include/mdbtools.h
$NICE make -j"$JOBS" -C src/libmdb CFLAGS="-O2 -Wall -Dg_memdup2=g_memdup" >/dev/null
make -C src/libmdb install >/dev/null
make -C include install >/dev/null
install -m644 libmdb.pc "$P/lib/pkgconfig/"
say "done"
