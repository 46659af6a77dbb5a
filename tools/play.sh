#!/usr/bin/env bash
# Builds the game (release) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF -DHT_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target horror-trivia
exec build/release/horror-trivia "$@"
