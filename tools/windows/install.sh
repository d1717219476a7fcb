#!/usr/bin/env bash
# Installs what the Windows build needs on a Debian 12 machine: the MinGW-w64 cross compiler (posix
# threads), Wine to run the tests, NSIS for the installer, and the tools the libraries' own builds use.
# Adds deb-src entries so the libraries come from Debian's own source packages.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SRC_LIST=/etc/apt/sources.list.d/marvoda-windows-src.sources
if [ ! -f "$SRC_LIST" ]; then
  # bookworm for everything; trixie only for mdbtools 1.0.1 (bookworm's 1.0.0 tarballs are gone from the mirror)
  cat > "$SRC_LIST" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  # a plain "apt-get source X" must keep choosing bookworm's version
  cat > /etc/apt/preferences.d/marvoda-windows-src <<'PIN'
Package: *
Pin: release n=trixie
Pin-Priority: 100
PIN
  NEED_UPDATE=1
fi
PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev binutils-mingw-w64-x86-64
  wine wine64 nsis
  locales cmake ninja-build ccache pkg-config dpkg-dev qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  autoconf automake libtool bison flex gawk tcl libwine-dev
  fonts-wqy-microhei poppler-utils xz-utils xvfb xauth xdotool x11-utils imagemagick
  postgresql-15
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ -n "${NEED_UPDATE:-}" ]; then
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# the posix-thread variants are the only ones installed, so the plain names point at them
x86_64-w64-mingw32-g++-posix --version | head -1
# Wine takes the Windows code page from the Unix locale: zh_CN.UTF-8 gives the shop's Chinese
# Windows its 936; without that locale Wine falls back to 1252 and Chinese names and text fail.
locale -a 2>/dev/null | grep -qx 'zh_CN.utf8' || localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
