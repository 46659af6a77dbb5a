#!/usr/bin/env bash
# Builds the game (release) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
# The folder tools/test.sh builds the benchmarks in too: its options are left as they are, and only
# the game is built here.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target horror-trivia
exec build/release/horror-trivia "$@"
