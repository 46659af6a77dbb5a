#!/usr/bin/env bash
# Builds the Debian package into build/deb/ (install it with
# `sudo apt install ./build/deb/horror-trivia_*.deb`). HT_JOBS caps the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
jobs=${HT_JOBS:-$(nproc)}
build=build/deb

# Debian's own compiler and linker flags, all hardening on (what lintian looks for).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# -fno-ident: no compiler banner left in the stripped binary.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF \
  -DHT_BUILD_BENCH=OFF -DHT_DEB=ON -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -fno-ident" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/horror-trivia_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/horror-trivia_*.deb
