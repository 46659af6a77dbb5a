#!/usr/bin/env bash
# Builds the Debian package into build/deb/ (install it as root with
# `apt install ./build/deb/horror-trivia_*.deb`). Arguments go to cmake, e.g.
# -DHT_HOMEPAGE=https://.../ -DHT_MAINTAINER_NAME="..." -DHT_MAINTAINER_EMAIL=...
# HT_JOBS caps the build jobs; HT_DEB_DIR builds in another folder.
# The same commit gives the same package byte for byte, in whatever folder it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
jobs=${HT_JOBS:-$(nproc)}
build=${HT_DEB_DIR:-build/deb}
source_dir=$(pwd)
mkdir -p "$build"
build_dir=$(cd "$build" && pwd)

# File times, the manual page's date and the Debian changelog's snapshot entry: the commit's
# time, not the clock's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null ||
    stat -c %Y CHANGELOG.md)
fi
export SOURCE_DATE_EPOCH

# Debian's own compiler and linker flags, all hardening on (what lintian looks for).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# -fno-ident: no compiler banner left in the stripped binary; the folders' own paths mapped away.
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -fno-ident"
flags+=" -ffile-prefix-map=$source_dir=. -ffile-prefix-map=$build_dir=."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF \
  -DHT_BUILD_BENCH=OFF -DHT_DEB=ON -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "$@" >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/horror-trivia_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/horror-trivia_*.deb
