#!/usr/bin/env bash
# Cross-builds the program, its tests and the bench into build-win/ with the project's own
# CMakeLists, then lays out
#   build-win/bin, build-win/plugins   the runtime the tests run with (Qt finds its plugins there)
#   build-win/dist/QuorinMarvoda       the program folder the installer packs
# usage: build.sh "<roots>" (from toolchain.sh)
set -euo pipefail
source "$(dirname "$0")/common.sh"
ROOTS=$1
IFS=';' read -ra R <<<"$ROOTS"
QT=${R[0]}
B=$REPO/build-win
cd "$REPO"
if [ ! -f "$B/CMakeCache.txt" ] || ! grep -q "MARVODA_WIN_ROOTS:STRING=$ROOTS\$" "$B/CMakeCache.txt"; then
  rm -rf "$B/CMakeCache.txt" "$B/CMakeFiles"
  cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" \
    -DMARVODA_WIN_ROOTS="$ROOTS" -DCMAKE_PREFIX_PATH="$QT" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$HERE/wine-run.sh" >"$B.configure.log" 2>&1 || { tail -40 "$B.configure.log"; exit 1; }
fi

# The runtime beside the build, before the build itself: the icon tool runs under Wine during it.
search="$QT/bin"
for r in "${R[@]:1}"; do search+=":$r/bin"; done
search+=":/usr/lib/gcc/$HOST/12-posix:/usr/$HOST/lib:/usr/$HOST/bin"
mkdir -p "$B/bin" "$B/plugins"/{platforms,sqldrivers,styles,imageformats} "$B/translations" "$B/fonts"
cp "$QT"/plugins/platforms/{qwindows,qoffscreen}.dll "$B/plugins/platforms/"
cp "$QT"/plugins/sqldrivers/qsqlite.dll "${R[1]}"/plugins/sqldrivers/qsqlpsql.dll "$B/plugins/sqldrivers/"
cp "$QT"/plugins/styles/qwindowsvistastyle.dll "$B/plugins/styles/"
cp "$QT"/plugins/imageformats/*.dll "$B/plugins/imageformats/" 2>/dev/null || true
cp "$QT"/translations/*.qm "$B/translations/"
# Wine has no Chinese font; real Windows has its own (the tests' offscreen platform reads this folder)
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$B/fonts/"
# Qt's own DLLs and the libraries, also those only the plugins or other DLLs load
cp "$QT"/bin/Qt6{Core,Gui,Widgets,Sql,PrintSupport,Test}.dll "$B/bin/"
for r in "${R[@]}"; do cp "$r"/bin/*.dll "$B/bin/" 2>/dev/null || true; done
bash "$HERE/deploy-dlls.sh" "$B/bin" "$search" "$B"/bin/*.dll "$B"/plugins/*/*.dll

say "building (log build-win.log)"
START=$(date +%s)
$NICE cmake --build "$B" -j"$JOBS" >"$B.log" 2>&1 || { grep -E "error|Error" "$B.log" | head -40; exit 1; }
say "built in $(( $(date +%s) - START )) s"
# the build's own programs; not the Wine prefixes' (wine, wine-install) nor the program folder
mapfile -t built < <(find "$B" -name '*.exe' -not -path "$B/dist/*" -not -path "$B/wine*")
bash "$HERE/deploy-dlls.sh" "$B/bin" "$search" "${built[@]}"

# The program folder: the program, the DLLs it loads, Qt's plugins beside it (qt.conf), Qt's
# Chinese texts, the import templates and the help documents.
D=$B/dist/QuorinMarvoda
rm -rf "$D" && mkdir -p "$D"
cp "$B/marvoda.exe" "$D/"
printf '[Paths]\nPrefix=.\n' > "$D/qt.conf"
cp -r "$B/plugins" "$B/translations" "$D/"
rm -f "$D/plugins/platforms/qoffscreen.dll"
bash "$HERE/deploy-dlls.sh" "$D" "$search" "$D/marvoda.exe" "$D"/plugins/*/*.dll
cp -r "$REPO/assets/数据导入模版" "$D/"
cp "$REPO"/assets/help/* "$D/"
$STRIP --strip-unneeded "$D"/*.exe "$D"/*.dll "$D"/plugins/*/*.dll 2>/dev/null || true
say "program folder $(du -sh "$D" | cut -f1)"
