#!/usr/bin/env bash
# Builds the game (release) and starts it; arguments go to the game. Installs only what building
# and playing needs (tools/setup-debian.sh --play); tools/test.sh installs the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh --play
# The folder tools/test.sh builds the benchmarks in too: its options are left as they are, and only
# the game is built here (no manual page: help2man is a test-time package).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF \
  -DHT_MANPAGE=OFF >/dev/null
cmake --build build/release --target horror-trivia ${HT_JOBS:+-j "$HT_JOBS"}
exec build/release/horror-trivia "$@"
