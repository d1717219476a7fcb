#!/usr/bin/env bash
# Layer 2: OpenSSL, libpq (client only, with TLS) and Qt's PostgreSQL driver over it, libsodium,
# libzip, libxlsxwriter, cross-built from Debian's sources into the prefix $1.
set -euo pipefail
source "$(dirname "$0")/common.sh"
P=$1; B=$2; QT=${MARVODA_WIN_BELOW%%;*}
mkdir -p "$P"/{bin,lib/pkgconfig,include} "$B"
unpack() { (cd "$B" && dpkg-source --no-check -x "$SRC"/$1 >/dev/null); }

say "openssl"
# OpenSSL puts its cross prefix before the tools it names: the exported full names would get it twice
unpack 'openssl_3.*.dsc'; cd "$B"/openssl-3*/
env -u CC -u CXX -u AR -u RANLIB -u RC -u WINDRES -u STRIP $NICE ./Configure mingw64 --cross-compile-prefix=$HOST- \
  --prefix="$P" --libdir=lib shared no-tests >/dev/null
env -u CC -u CXX -u AR -u RANLIB -u RC -u WINDRES -u STRIP $NICE make -j"$JOBS" build_libs >/dev/null
make install_dev >/dev/null

say "libpq"
unpack 'postgresql-15_*.dsc'; S=$(ls -d "$B"/postgresql-15-*/)
mkdir -p "$B/pg" && cd "$B/pg"
$NICE "$S/configure" --host=$HOST --prefix="$P" --with-ssl=openssl --without-readline --without-icu \
  --without-zlib --without-gssapi --without-ldap CPPFLAGS="-I$P/include" LDFLAGS="-L$P/lib" >/dev/null
$NICE make -j"$JOBS" -C src/interfaces/libpq >/dev/null
make -C src/interfaces/libpq install >/dev/null
# the client headers Qt's driver includes, which libpq's own install leaves out
install -m644 src/include/pg_config.h src/include/pg_config_ext.h src/include/pg_config_os.h \
  "$S/src/include/pg_config_manual.h" "$S/src/include/postgres_ext.h" "$P/include/"
mkdir -p "$P/include/libpq" && install -m644 "$S/src/include/libpq/libpq-fs.h" "$P/include/libpq/"

say "qsqlpsql"
mkdir -p "$B/qtsrc" && tar xf "$SRC"/qt6-base_*.orig.tar.* -C "$B/qtsrc" --strip-components=1 \
  --wildcards '*/src/plugins/sqldrivers/*'
mkdir -p "$B/qsqlpsql" && cd "$B/qsqlpsql"
$NICE cmake -G Ninja "$B/qtsrc/src/plugins/sqldrivers" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" \
  -DMARVODA_WIN_ROOTS="$QT;$P" -DCMAKE_PREFIX_PATH="$QT" -DCMAKE_BUILD_TYPE=Release \
  -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
  -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
  -DPostgreSQL_INCLUDE_DIR="$P/include" -DPostgreSQL_LIBRARY="$P/lib/libpq.a" >/dev/null
$NICE ninja -j"$JOBS" >/dev/null
mkdir -p "$P/plugins/sqldrivers" && cp "$(find . -name qsqlpsql.dll | head -1)" "$P/plugins/sqldrivers/"

say "libsodium"
unpack 'libsodium_*.dsc'; S=$(ls -d "$B"/libsodium-*/)
(cd "$S" && [ -x configure ] || $NICE autoreconf -fi >/dev/null 2>&1)
mkdir -p "$B/sodium" && cd "$B/sodium"
$NICE "$S/configure" --host=$HOST --prefix="$P" --disable-static --enable-shared CFLAGS=-O2 >/dev/null
$NICE make -j"$JOBS" >/dev/null && make install >/dev/null

cmake_lib() {   # cmake_lib <source folder> <options...>
  local S=$1; shift
  rm -rf "$B/cm" && mkdir -p "$B/cm" && cd "$B/cm"
  $NICE cmake -G Ninja "$S" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" -DMARVODA_WIN_ROOTS="$P" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DBUILD_SHARED_LIBS=ON "$@" >/dev/null
  $NICE ninja -j"$JOBS" >/dev/null && ninja install >/dev/null
}
say "libzip"
unpack 'libzip_*.dsc'
cmake_lib "$(ls -d "$B"/libzip-*/)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
say "libxlsxwriter"
unpack 'libxlsxwriter_*.dsc'
cmake_lib "$(ls -d "$B"/libxlsxwriter-*/)" -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
if [ ! -f "$P/lib/pkgconfig/xlsxwriter.pc" ]; then
  cat > "$P/lib/pkgconfig/xlsxwriter.pc" <<PC
prefix=$P
Name: xlsxwriter
Description: A C library for creating Excel XLSX files
Version: 1.1.4
Libs: -L\${prefix}/lib -lxlsxwriter
Cflags: -I\${prefix}/include
PC
fi
say "done"
