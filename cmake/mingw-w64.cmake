# Toolchain file for the Windows program: Debian's MinGW-w64 cross compiler (posix threads, so
# std::thread and std::mutex work), with the libraries tools/windows.sh cross-built.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DMARVODA_WIN_ROOTS="<root>;<root>..."
# MARVODA_WIN_ROOTS names the prefixes (each with include/, lib/, bin/) that hold Qt and the libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR /usr/bin/${MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

if(NOT MARVODA_WIN_ROOTS AND DEFINED ENV{MARVODA_WIN_ROOTS})
  set(MARVODA_WIN_ROOTS "$ENV{MARVODA_WIN_ROOTS}")
endif()
set(MARVODA_WIN_ROOTS "${MARVODA_WIN_ROOTS}" CACHE STRING "prefixes of the cross-built libraries")
# try_compile projects read this file again: hand them the roots too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARVODA_WIN_ROOTS)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${MARVODA_WIN_ROOTS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config sees only the Windows libraries, never the host's .pc files.
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "")
set(_pc_dirs)
foreach(_root IN LISTS MARVODA_WIN_ROOTS)
  list(APPEND _pc_dirs ${_root}/lib/pkgconfig ${_root}/lib64/pkgconfig)
endforeach()
list(APPEND _pc_dirs /usr/${MINGW_TRIPLET}/lib/pkgconfig)
string(REPLACE ";" ":" _pc_dirs "${_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's build tools (moc, rcc, uic) are the host's Qt of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
