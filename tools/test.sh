#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the game and benchmarks in Release
# with warnings as errors, the Debian package, then the tests again under ASan + UBSan, then each
# fuzz target for a bounded minute, then the browser build with its tests on an emulated phone
# (HT_NO_SANITIZE=1 skips the sanitizer and fuzz passes while you iterate; HT_NO_FUZZ=1 skips only
# the fuzzing; HT_NO_WEB=1 skips the browser build). HT_JOBS caps the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
jobs=${HT_JOBS:-$(nproc)}

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHT_WERROR=ON >/dev/null
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug --output-on-failure -j "$jobs"

# Release with warnings as errors: the optimiser sees what a Debug build cannot. The game and the
# benchmarks only, in the benchmark's own build folder, so it costs one incremental build.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF -DHT_WERROR=ON \
  -DHT_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs" --target horror-trivia frame_floor game_bench runtime_bench

# The Debian package, unpacked into a throw-away root and started from there.
HT_JOBS="$jobs" tools/build-deb.sh >/dev/null
HT_JOBS="$jobs" tests/scenario/package_test.sh build/deb/horror-trivia_*.deb

if [ "${HT_NO_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHT_WERROR=ON -DHT_SANITIZE=ON \
    -DHT_BUILD_BENCH=OFF >/dev/null
  cmake --build build/asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE slow
fi

if [ "${HT_NO_SANITIZE:-0}" != "1" ] && [ "${HT_NO_FUZZ:-0}" != "1" ]; then
  HT_JOBS="$jobs" tools/fuzz.sh
fi

if [ "${HT_NO_WEB:-0}" != "1" ]; then
  HT_JOBS="$jobs" tools/web/test-web.sh
fi
