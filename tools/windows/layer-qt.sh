#!/usr/bin/env bash
# Layer 1: SQLite and qtbase 6.4.2 (Core Gui Widgets Sql PrintSupport Test; windows + offscreen
# platforms) cross-built from Debian's sources into the prefix $1.
set -euo pipefail
source "$(dirname "$0")/common.sh"
P=$1; B=$2   # prefix, scratch build folder
mkdir -p "$P"/{bin,lib/pkgconfig,include} "$B"

say "sqlite"
rm -rf "$B/sqlite3" && mkdir -p "$B/sqlite3" && tar xf "$SRC"/sqlite3_*.orig.tar.* -C "$B/sqlite3" --strip-components=1
mkdir -p "$B/sqlite-host" && (cd "$B/sqlite-host" && CC=gcc "$B/sqlite3/configure" --disable-tcl >/dev/null && $NICE make CC=gcc -j"$JOBS" sqlite3.c sqlite3.h sqlite3ext.h >/dev/null)
SQLV=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$B/sqlite-host/sqlite3.h")
# the same options as Debian's own libsqlite3 (column metadata for Qt, FTS, JSON, unlock notify)
DEFS="-DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_JSON1 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_SECURE_DELETE -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_THREADSAFE=1"
(cd "$B/sqlite-host" && $NICE $CC -O2 $DEFS -c sqlite3.c -o sqlite3-win.o \
  && $CC -shared -o "$P/bin/libsqlite3-0.dll" sqlite3-win.o -Wl,--out-implib,"$P/lib/libsqlite3.dll.a" \
  && cp sqlite3.h sqlite3ext.h "$P/include/")
cat > "$P/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$P
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine
Version: $SQLV
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC

say "qtbase"
QS=$B/qtbase
rm -rf "$QS" && mkdir -p "$QS" && tar xf "$SRC"/qt6-base_*.orig.tar.* -C "$QS" --strip-components=1
# Debian's tarball leaves out src/3rdparty/wintab (its licence); the windows platform plugin
# needs its two headers: Wine's LGPL ones with a small wrapper.
D=$QS/src/3rdparty/wintab; mkdir -p "$D"
cp /usr/include/wine/wine/windows/wintab.h "$D/wine_wintab.h"
cp /usr/include/wine/wine/windows/pktdef.h "$D/pktdef.h"
cat > "$D/wintab.h" <<'H'
#ifndef QT_WINTAB_COMPAT_H
#define QT_WINTAB_COMPAT_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(x) x##W
#  else
#    define WINELIB_NAME_AW(x) x##A
#  endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "wine_wintab.h"
#endif
H
mkdir -p "$B/qtbase-build" && cd "$B/qtbase-build"
# direct2d stays on (6.4.2's print engine needs the DirectWrite font engine it brings); OpenGL off
# through INPUT_opengl (FEATURE_opengl=OFF alone leaves dynamic GL on); SQLite is the one above
# (the tarball has no bundled copy); the PostgreSQL driver is built in the next layer, after libpq.
$NICE cmake -G Ninja "$QS" \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" -DMARVODA_WIN_ROOTS="$P" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_USE_CCACHE=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
  -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
  -DSQLite3_INCLUDE_DIR="$P/include" -DSQLite3_LIBRARY="$P/lib/libsqlite3.dll.a" \
  -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
  -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON \
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF >"$B/qtbase-configure.log"
$NICE ninja -j"$JOBS" >"$B/qtbase-build.log"
cmake --install . >/dev/null
# Qt's own Chinese texts (platform independent .qm files from Debian's qt6-translations-l10n)
mkdir -p "$P/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qt_zh_CN.qm "$P/translations/"
