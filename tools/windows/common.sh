# Shared by the Windows build scripts (sourced). ROOT: the machine's cache of cross-built libraries.
ROOT=${MARVODA_WIN_CACHE:-/var/cache/marvoda-windows}
SRC=$ROOT/src
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
TOOLCHAIN_FILE=$REPO/cmake/mingw-w64.cmake
HOST=x86_64-w64-mingw32
export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib
export STRIP=$HOST-strip WINDRES=$HOST-windres RC=$HOST-windres
JOBS=${MARVODA_WIN_JOBS:-2}
# Other builds share these cores: the libraries build at low priority.
NICE="nice -n ${MARVODA_WIN_NICE:-15}"
say() { echo "[windows $(date +%H:%M:%S)] $*"; }
